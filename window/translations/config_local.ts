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
        <source>You may not open %1: only its owner %2 and the group root may use it, and no user should join the group root.</source>
        <translation>Nemate pravo otvoriti %1: koristiti ga smiju samo vlasnik %2 i grupa root, a u grupu root ne treba dodavati korisnike.</translation>
    </message>
    <message>
        <source>then plug the adapter in again (restart the computer for a built-in port) and join the group dialout.</source>
        <translation>zatim ponovo priključite adapter (za ugrađeni port ponovo pokrenite računar) i pridružite se grupi dialout.</translation>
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
    <name>HistoryReading</name>
    <message>
        <source>Reading the history: %1 of %2 files</source>
        <translation>Čitanje historije: %1 od %2 datoteka</translation>
    </message>
</context>
</TS>
