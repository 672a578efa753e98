<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>TfrmMain</name>
    <message>
        <source>Configurator for Inductive Loop Detector</source>
        <translation>Konfigurator za senzor induktivne petlje</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Konektuj se</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Diskonektuj se</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Učitaj</translation>
    </message>
    <message>
        <source>&amp;Program</source>
        <translation>&amp;Programiraj</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Izlaz</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Osjetljivost</translation>
    </message>
    <message>
        <source> 8 Sensitivity levels: </source>
        <translation> 8 Nivoa osjetljivosti: </translation>
    </message>
    <message>
        <source>Sensitivity 1</source>
        <translation>Osjetljivost 1</translation>
    </message>
    <message>
        <source>Sensitivity </source>
        <translation>Osjetljivost </translation>
    </message>
    <message>
        <source>Detect threshold</source>
        <translation>Prag za detekciju:</translation>
    </message>
    <message>
        <source>Undetect threshold:</source>
        <translation>Prag za od-detekciju:</translation>
    </message>
    <message>
        <source>Current sensitivity level on device:</source>
        <translation>Podešena osjetljivost na uređaju:</translation>
    </message>
    <message>
        <source>Filtering</source>
        <translation>Filtriranje</translation>
    </message>
    <message>
        <source> 4 Filtering levels: </source>
        <translation> 4 Nivoa filtriranja: </translation>
    </message>
    <message>
        <source>Negative drift compensation speed:</source>
        <translation>Brzina negativne kompenzacije drifta:</translation>
    </message>
    <message>
        <source>Positive drift compensation speed:</source>
        <translation>Brzina pozitivne kompenzacije drifta:</translation>
    </message>
    <message>
        <source>Detection filter:</source>
        <translation>Filter detekcije:</translation>
    </message>
    <message>
        <source>Mean value (average) calculation:</source>
        <translation>Računanje srednje vrijednosti:</translation>
    </message>
    <message>
        <source> 3 Cancellation timers: </source>
        <translation> 3 Vremena od-detekcije: </translation>
    </message>
    <message>
        <source>Presence duration:</source>
        <translation>Trajanje automatske od-detekcije:</translation>
    </message>
    <message>
        <source>Duration = ?</source>
        <translation>Trajanje = ?</translation>
    </message>
    <message>
        <source>Duration = </source>
        <translation>Trajanje = </translation>
    </message>
    <message>
        <source>I can not open COM port! Check parameters.</source>
        <translation>Ne mogu da otvorim COM port! Provjerite parametre.</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parametri</translation>
    </message>
    <message>
        <source>Press OK button, and then RESET button on the device.</source>
        <translation>Pritisnite OK dugme, pa onda RESET dugme na uređaju.</translation>
    </message>
    <message>
        <source>Device did not respond correctly. Try again.</source>
        <translation>Uređaj nije odgovorio sa ispravnim rezultatom. Pokušajte ponovo.</translation>
    </message>
    <message>
        <source>Error during sending data on COM port.</source>
        <translation>Greška prilikom slanja komande na COM port.</translation>
    </message>
    <message>
        <source>Error while sending command to COM port.</source>
        <translation>Greška prilikom slanja komande na COM port.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Greška</translation>
    </message>
    <message>
        <source>Connection success !</source>
        <translation>Konekcija na uređaj uspješna !</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Konekcija</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Napredak</translation>
    </message>
    <message>
        <source>Save configuration...</source>
        <translation>Sačuvaj konfiguraciju...</translation>
    </message>
    <message>
        <source>Open configuration...</source>
        <translation>Otvori konfiguraciju...</translation>
    </message>
    <message>
        <source>The configuration could not be saved.</source>
        <translation>Konfiguracija nije sačuvana.</translation>
    </message>
    <message>
        <source>The configuration could not be opened.</source>
        <translation>Konfiguracija nije otvorena.</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Historija...</translation>
    </message>
    <message>
        <source>Compare with detector</source>
        <translation>Uporedi sa detektorom</translation>
    </message>
    <message>
        <source>Read back after programming</source>
        <translation>Provjeri čitanjem nakon programiranja</translation>
    </message>
    <message>
        <source>The detector's configuration could not be read to compare it.</source>
        <translation>Konfiguracija detektora nije pročitana, pa se ne može uporediti.</translation>
    </message>
    <message>
        <source>The configuration was programmed, but it could not be read back to verify it.</source>
        <translation>Konfiguracija je programirana, ali nije pročitana nazad radi provjere.</translation>
    </message>
    <message>
        <source>Report...</source>
        <translation>Izvještaj...</translation>
    </message>
</context>
<context>
    <name>ConfigurationFiles</name>
    <message>
        <source>Save configuration</source>
        <translation>Sačuvaj konfiguraciju</translation>
    </message>
    <message>
        <source>Open configuration</source>
        <translation>Otvori konfiguraciju</translation>
    </message>
    <message>
        <source>Loopset configuration (*.loopset)</source>
        <translation>Loopset konfiguracija (*.loopset)</translation>
    </message>
</context>
<context>
    <name>PortMenu</name>
    <message>
        <source>No serial port was found.</source>
        <translation>Nije pronađen nijedan serijski port.</translation>
    </message>
    <message>
        <source>Opens %1.</source>
        <translation>Otvara %1.</translation>
    </message>
    <message>
        <source>Opens %1: %2.</source>
        <translation>Otvara %1: %2.</translation>
    </message>
    <message>
        <source>Opens %1: no such device.</source>
        <translation>Otvara %1: taj uređaj ne postoji.</translation>
    </message>
</context>
<context>
    <name>OpenFailure</name>
    <message>
        <source>There is no %1.</source>
        <translation>Ne postoji %1.</translation>
    </message>
    <message>
        <source>No serial port was found.</source>
        <translation>Nije pronađen nijedan serijski port.</translation>
    </message>
    <message>
        <source>Serial ports found:</source>
        <translation>Pronađeni serijski portovi:</translation>
    </message>
    <message>
        <source>You may not open %1. It belongs to the group %2; add yourself to it:</source>
        <translation>Nemate pravo otvoriti %1. Pripada grupi %2; dodajte sebe u nju:</translation>
    </message>
    <message>
        <source>then log out and in again.</source>
        <translation>zatim se odjavite i ponovo prijavite.</translation>
    </message>
    <message>
        <source>You may not open %1: only its owner %2 may use it, not its group %3.</source>
        <translation>Nemate pravo otvoriti %1: koristiti ga smije samo vlasnik %2, ne i grupa %3.</translation>
    </message>
    <message>
        <source>Ask the administrator to give the port to the group dialout with a udev rule in /etc/udev/rules.d/50-loopset.rules:</source>
        <translation>Zamolite administratora da port udev pravilom u /etc/udev/rules.d/50-loopset.rules dodijeli grupi dialout:</translation>
    </message>
    <message>
        <source>then plug the adapter in again and join the group dialout.</source>
        <translation>zatim ponovo priključite adapter i pridružite se grupi dialout.</translation>
    </message>
    <message>
        <source>Another program holds %1. Close it and try again.</source>
        <translation>Drugi program drži %1. Zatvorite ga i pokušajte ponovo.</translation>
    </message>
    <message>
        <source>Another program holds %1: %2. Close it and try again.</source>
        <translation>Drugi program drži %1: %2. Zatvorite ga i pokušajte ponovo.</translation>
    </message>
    <message>
        <source>%1 is not a serial port.</source>
        <translation>%1 nije serijski port.</translation>
    </message>
    <message>
        <source>System error %1: %2.</source>
        <translation>Sistemska greška %1: %2.</translation>
    </message>
</context>
<context>
    <name>HistoryDialog</name>
    <message>
        <source>History</source>
        <translation>Historija</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Datum i vrijeme</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Događaj</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Lead text</source>
        <translation>Uvodni tekst</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Promjene</translation>
    </message>
    <message>
        <source>Kept configurations</source>
        <translation>Sačuvane konfiguracije</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Stavka</translation>
    </message>
    <message>
        <source>Kept</source>
        <translation>Sačuvano</translation>
    </message>
    <message>
        <source>In the window</source>
        <translation>U prozoru</translation>
    </message>
    <message>
        <source>Differences from the window</source>
        <translation>Razlike u odnosu na prozor</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Otvori</translation>
    </message>
    <message>
        <source>&amp;Save as...</source>
        <translation>&amp;Sačuvaj kao...</translation>
    </message>
    <message>
        <source>Open &amp;folder</source>
        <translation>Otvori &amp;folder</translation>
    </message>
    <message>
        <source>&amp;Change folder...</source>
        <translation>&amp;Promijeni folder...</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>The history cannot be read.</source>
        <translation>Historija se ne može pročitati.</translation>
    </message>
    <message>
        <source>All ports</source>
        <translation>Svi portovi</translation>
    </message>
    <message>
        <source>first</source>
        <translation>prvi</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>nečitljivo</translation>
    </message>
    <message>
        <source>configuration file</source>
        <translation>konfiguracijska datoteka</translation>
    </message>
    <message>
        <source>Nothing is kept yet: every Load and Program adds to the history.</source>
        <translation>Još ništa nije sačuvano: svako učitavanje i programiranje dodaje u historiju.</translation>
    </message>
    <message>
        <source>This file cannot be read: %1</source>
        <translation>Ova datoteka se ne može pročitati: %1</translation>
    </message>
    <message>
        <source>It holds the same levels as the window.</source>
        <translation>Sadrži iste nivoe kao prozor.</translation>
    </message>
    <message>
        <source>Entries in which it differs from the window:</source>
        <translation>Stavke u kojima se razlikuje od prozora:</translation>
    </message>
    <message>
        <source>The copy could not be saved.</source>
        <translation>Kopija nije sačuvana.</translation>
    </message>
    <message>
        <source>History folder</source>
        <translation>Folder historije</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Zatvori</translation>
    </message>
    <message>
        <source>&amp;Detector:</source>
        <translation>&amp;Detektor:</translation>
    </message>
    <message>
        <source>Detector</source>
        <translation>Detektor</translation>
    </message>
    <message>
        <source>All detectors</source>
        <translation>Svi detektori</translation>
    </message>
    <message>
        <source>&amp;Report...</source>
        <translation>&amp;Izvještaj...</translation>
    </message>
</context>
<context>
    <name>HistoryEvents</name>
    <message>
        <source>loaded</source>
        <translation>učitano</translation>
    </message>
    <message>
        <source>read for comparison</source>
        <translation>pročitano radi poređenja</translation>
    </message>
    <message>
        <source>before programming</source>
        <translation>prije programiranja</translation>
    </message>
    <message>
        <source>programming failed</source>
        <translation>programiranje nije uspjelo</translation>
    </message>
    <message>
        <source>programmed, not read back</source>
        <translation>programirano, nije provjereno</translation>
    </message>
    <message>
        <source>programmed, verified</source>
        <translation>programirano, provjereno</translation>
    </message>
    <message>
        <source>programmed, the detector holds other values</source>
        <translation>programirano, detektor sadrži druge vrijednosti</translation>
    </message>
    <message>
        <source>programmed, could not be read back</source>
        <translation>programirano, provjera čitanjem nije uspjela</translation>
    </message>
</context>
<context>
    <name>DetectorComparison</name>
    <message>
        <source>Compare with detector</source>
        <translation>Uporedi sa detektorom</translation>
    </message>
    <message>
        <source>The detector holds the same configuration as the window.</source>
        <translation>Detektor sadrži istu konfiguraciju kao prozor.</translation>
    </message>
    <message>
        <source>The detector's configuration differs from the window in these entries:</source>
        <translation>Konfiguracija detektora se razlikuje od prozora u ovim stavkama:</translation>
    </message>
    <message>
        <source>%1: window %2, detector %3</source>
        <translation>%1: prozor %2, detektor %3</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Greška</translation>
    </message>
    <message>
        <source>The detector holds other values than were programmed. Its configuration from before programming is kept in the history (Ctrl+H).</source>
        <translation>Detektor sadrži druge vrijednosti od programiranih. Njegova konfiguracija od prije programiranja je sačuvana u historiji (Ctrl+H).</translation>
    </message>
    <message>
        <source>%1: programmed %2, detector holds %3</source>
        <translation>%1: programirano %2, detektor sadrži %3</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programiranje</translation>
    </message>
    <message>
        <source>The levels in the window were neither loaded from the detector nor opened from a file: they are the program's presets, perhaps changed.</source>
        <translation>Nivoi u prozoru nisu učitani iz detektora niti otvoreni iz datoteke: to su početne vrijednosti programa, možda izmijenjene.</translation>
    </message>
    <message>
        <source>Program them over the detector's configuration?</source>
        <translation>Programirati ih preko konfiguracije detektora?</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Da</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Ne</translation>
    </message>
</context>
<context>
    <name>WindowHistory</name>
    <message>
        <source>History</source>
        <translation>Historija</translation>
    </message>
    <message>
        <source>The configuration could not be kept in the history. The exchange with the detector goes on; save the configuration yourself (Ctrl+S).</source>
        <translation>Konfiguracija nije sačuvana u historiji. Rad sa detektorom se nastavlja; sačuvajte konfiguraciju sami (Ctrl+S).</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>active sensitivity level</source>
        <translation>aktivni nivo osjetljivosti</translation>
    </message>
    <message>
        <source>filtering</source>
        <translation>filtriranje</translation>
    </message>
    <message>
        <source>sensitivity</source>
        <translation>osjetljivost</translation>
    </message>
    <message>
        <source>PPC</source>
        <translation>PPC</translation>
    </message>
    <message>
        <source>the levels in the window</source>
        <translation>nivoi u prozoru</translation>
    </message>
    <message>
        <source>a configuration file</source>
        <translation>konfiguracijska datoteka</translation>
    </message>
    <message>
        <source>does not apply: nothing was programmed</source>
        <translation>ne odnosi se: ništa nije programirano</translation>
    </message>
    <message>
        <source>yes: the detector was read back and holds what was programmed</source>
        <translation>da: detektor je pročitan nazad i sadrži ono što je programirano</translation>
    </message>
    <message>
        <source>no</source>
        <translation>ne</translation>
    </message>
    <message>
        <source>not named (port %1)</source>
        <translation>bez imena (port %1)</translation>
    </message>
    <message>
        <source>not named</source>
        <translation>bez imena</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nema</translation>
    </message>
    <message>
        <source>%1, device %2</source>
        <translation>%1, uređaj %2</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>nepoznato</translation>
    </message>
    <message>
        <source>%1 (local time), %2 UTC</source>
        <translation>%1 (lokalno vrijeme), %2 UTC</translation>
    </message>
    <message>
        <source>; when the file was last changed</source>
        <translation>; kada je datoteka posljednji put izmijenjena</translation>
    </message>
    <message>
        <source>; when this report was made</source>
        <translation>; kada je ovaj izvještaj napravljen</translation>
    </message>
    <message>
        <source>Detector</source>
        <translation>Detektor</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Vrijeme</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Događaj</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Provjereno</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Active sensitivity level</source>
        <translation>Aktivni nivo osjetljivosti</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Tehničar</translation>
    </message>
    <message>
        <source>Visit note</source>
        <translation>Napomena o posjeti</translation>
    </message>
    <message>
        <source>Levels from the file</source>
        <translation>Nivoi iz datoteke</translation>
    </message>
    <message>
        <source>Lead text</source>
        <translation>Uvodni tekst</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Primjedba</translation>
    </message>
    <message>
        <source>Sensitivity levels</source>
        <translation>Nivoi osjetljivosti</translation>
    </message>
    <message>
        <source>Detect threshold: the value at which the detector reports a vehicle over the loop. Undetect threshold: the value at which it reports the loop clear again. The detector uses the active level (in bold).</source>
        <translation>Prag za detekciju: vrijednost na kojoj detektor javlja vozilo iznad petlje. Prag za od-detekciju: vrijednost na kojoj javlja da je petlja ponovo slobodna. Detektor koristi aktivni nivo (podebljan).</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Nivo</translation>
    </message>
    <message>
        <source>Detect threshold</source>
        <translation>Prag za detekciju</translation>
    </message>
    <message>
        <source>Undetect threshold</source>
        <translation>Prag za od-detekciju</translation>
    </message>
    <message>
        <source>Filtering levels</source>
        <translation>Nivoi filtriranja</translation>
    </message>
    <message>
        <source>Negative and positive drift compensation speed: how fast the detector follows slow changes of the loop, such as temperature, in either direction. Detection filter: how strongly a detection is filtered. Mean value calculation: the averaging, from 1 to 16.</source>
        <translation>Brzina negativne i pozitivne kompenzacije drifta: koliko brzo detektor prati spore promjene petlje, na primjer zbog temperature, u jednom ili drugom smjeru. Filter detekcije: koliko se jako detekcija filtrira. Računanje srednje vrijednosti: usrednjavanje, od 1 do 16.</translation>
    </message>
    <message>
        <source>Negative drift compensation speed</source>
        <translation>Brzina negativne kompenzacije drifta</translation>
    </message>
    <message>
        <source>Positive drift compensation speed</source>
        <translation>Brzina pozitivne kompenzacije drifta</translation>
    </message>
    <message>
        <source>Detection filter</source>
        <translation>Filter detekcije</translation>
    </message>
    <message>
        <source>Mean value calculation</source>
        <translation>Računanje srednje vrijednosti</translation>
    </message>
    <message>
        <source>Presence cancellation timers (PPC)</source>
        <translation>Vremena od-detekcije (PPC)</translation>
    </message>
    <message>
        <source>How long a presence lasts before the detector cancels it: (value + 2) × 13.005 seconds, rounded down, as hours:minutes:seconds.</source>
        <translation>Koliko traje prisustvo prije nego što ga detektor poništi: (vrijednost + 2) × 13,005 sekundi, zaokruženo naniže, kao sati:minute:sekunde.</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Tajmer</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Vrijednost</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Trajanje</translation>
    </message>
    <message>
        <source>Changes since the record before it</source>
        <translation>Promjene u odnosu na prethodni zapis</translation>
    </message>
    <message>
        <source>No earlier record of this detector is kept.</source>
        <translation>Nema sačuvanog ranijeg zapisa ovog detektora.</translation>
    </message>
    <message>
        <source>Every entry is the same as in the record of %1 (%2).</source>
        <translation>Sve stavke su iste kao u zapisu od %1 (%2).</translation>
    </message>
    <message>
        <source>Compared with the record of %1 (%2), entries that differ: %3</source>
        <translation>U odnosu na zapis od %1 (%2), stavki koje se razlikuju: %3</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Stavka</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Prije</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Sada</translation>
    </message>
    <message>
        <source>Detector configuration: %1</source>
        <translation>Konfiguracija detektora: %1</translation>
    </message>
    <message>
        <source>date unknown</source>
        <translation>datum nepoznat</translation>
    </message>
    <message>
        <source>technician not named</source>
        <translation>tehničar nije naveden</translation>
    </message>
    <message>
        <source>technician %1</source>
        <translation>tehničar %1</translation>
    </message>
    <message>
        <source>the levels in the window, not kept as a file</source>
        <translation>nivoi u prozoru, nisu sačuvani kao datoteka</translation>
    </message>
    <message>
        <source>page %1 of %2</source>
        <translation>stranica %1 od %2</translation>
    </message>
</context>
<context>
    <name>DetectorNameDialog</name>
    <message>
        <source>Detector name</source>
        <translation>Ime detektora</translation>
    </message>
    <message>
        <source>for example Junction 12 / loop 3</source>
        <translation>na primjer Raskrsnica 12 / petlja 3</translation>
    </message>
    <message>
        <source>why you came, for example trouble call 4411</source>
        <translation>razlog dolaska, na primjer prijava kvara 4411</translation>
    </message>
    <message>
        <source>The name and the note go into every configuration kept or saved until Disconnect. The technician's name is remembered.</source>
        <translation>Ime i napomena se upisuju u svaku konfiguraciju sačuvanu do diskonekcije. Ime tehničara se pamti.</translation>
    </message>
    <message>
        <source>Detector &amp;name:</source>
        <translation>&amp;Ime detektora:</translation>
    </message>
    <message>
        <source>Visit n&amp;ote:</source>
        <translation>&amp;Napomena o posjeti:</translation>
    </message>
    <message>
        <source>&amp;Technician:</source>
        <translation>&amp;Tehničar:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Odustani</translation>
    </message>
    <message>
        <source>Detector name...</source>
        <translation>Ime detektora...</translation>
    </message>
    <message>
        <source>Detector name: %1...</source>
        <translation>Ime detektora: %1...</translation>
    </message>
</context>
<context>
    <name>DetectorNaming</name>
    <message>
        <source>The detector's name is %1 characters long; it may have at most %2. Shorten it.</source>
        <translation>Ime detektora ima %1 znakova; smije imati najviše %2. Skratite ga.</translation>
    </message>
    <message>
        <source>The detector's name holds a line break; write it on one line.</source>
        <translation>Ime detektora sadrži prelazak u novi red; napišite ga u jednom redu.</translation>
    </message>
    <message>
        <source>The detector's name holds a control character; write it with letters, digits and signs.</source>
        <translation>Ime detektora sadrži kontrolni znak; napišite ga slovima, ciframa i znakovima.</translation>
    </message>
    <message>
        <source>The visit note is %1 characters long; it may have at most %2. Shorten it.</source>
        <translation>Napomena o posjeti ima %1 znakova; smije imati najviše %2. Skratite je.</translation>
    </message>
    <message>
        <source>The visit note holds a line break; write it on one line.</source>
        <translation>Napomena o posjeti sadrži prelazak u novi red; napišite je u jednom redu.</translation>
    </message>
    <message>
        <source>The visit note holds a control character; write it with letters, digits and signs.</source>
        <translation>Napomena o posjeti sadrži kontrolni znak; napišite je slovima, ciframa i znakovima.</translation>
    </message>
    <message>
        <source>The technician's name is %1 characters long; it may have at most %2. Shorten it.</source>
        <translation>Ime tehničara ima %1 znakova; smije imati najviše %2. Skratite ga.</translation>
    </message>
    <message>
        <source>The technician's name holds a line break; write it on one line.</source>
        <translation>Ime tehničara sadrži prelazak u novi red; napišite ga u jednom redu.</translation>
    </message>
    <message>
        <source>The technician's name holds a control character; write it with letters, digits and signs.</source>
        <translation>Ime tehničara sadrži kontrolni znak; napišite ga slovima, ciframa i znakovima.</translation>
    </message>
</context>
<context>
    <name>ReportSaving</name>
    <message>
        <source>Save report</source>
        <translation>Sačuvaj izvještaj</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF dokument (*.pdf)</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Izvještaj</translation>
    </message>
    <message>
        <source>The report could not be saved.</source>
        <translation>Izvještaj nije sačuvan.</translation>
    </message>
</context>
</TS>
