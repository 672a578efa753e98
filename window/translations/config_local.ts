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
        <source>&amp;Save configuration...</source>
        <translation>&amp;Sačuvaj konfiguraciju...</translation>
    </message>
    <message>
        <source>&amp;Open configuration...</source>
        <translation>&amp;Otvori konfiguraciju...</translation>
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
        <source>&amp;History...</source>
        <translation>&amp;Historija...</translation>
    </message>
    <message>
        <source>&amp;Compare with detector</source>
        <translation>&amp;Uporedi sa detektorom</translation>
    </message>
    <message>
        <source>Read &amp;back after programming</source>
        <translation>Provjeri čitanjem nakon &amp;programiranja</translation>
    </message>
    <message>
        <source>The detector's configuration could not be read to compare it.</source>
        <translation>Konfiguracija detektora nije pročitana, pa se ne može uporediti.</translation>
    </message>
    <message>
        <source>&amp;Report...</source>
        <translation>Iz&amp;vještaj...</translation>
    </message>
    <message>
        <source>The configuration was sent, but it could not be read back: what the detector holds now is unknown.</source>
        <translation>Konfiguracija je poslana, ali nije pročitana nazad: nije poznato šta detektor sada sadrži.</translation>
    </message>
    <message>
        <source>Before you leave the detector, read it with Compare with detector (Ctrl+D) or Load.</source>
        <translation>Prije nego što napustite detektor, pročitajte ga sa Uporedi sa detektorom (Ctrl+D) ili Učitaj.</translation>
    </message>
    <message>
        <source>Connect (Enter in the COM port box)</source>
        <translation>Konektuj se (Enter u polju COM porta)</translation>
    </message>
    <message>
        <source>Disconnect (%1)</source>
        <translation>Diskonektuj se (%1)</translation>
    </message>
    <message>
        <source>%1 (practice)</source>
        <translation>%1 (vježba)</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Diskonektuj se</translation>
    </message>
    <message>
        <source>De&amp;tectors...</source>
        <translation>De&amp;tektori...</translation>
    </message>
    <message>
        <source>Compare with the st&amp;andard</source>
        <translation>Uporedi sa st&amp;andardom</translation>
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
    <message>
        <source>configuration</source>
        <translation>konfiguracija</translation>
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
    <message>
        <source>You may not open %1: only its owner %2 and the group root may use it, and no user should join the group root.</source>
        <translation>Nemate pravo otvoriti %1: koristiti ga smiju samo vlasnik %2 i grupa root, a u grupu root ne treba dodavati korisnike.</translation>
    </message>
    <message>
        <source>then plug the adapter in again (restart the computer for a built-in port) and join the group dialout.</source>
        <translation>zatim ponovo priključite adapter (za ugrađeni port ponovo pokrenite računar) i pridružite se grupi dialout.</translation>
    </message>
    <message>
        <source>%1 could not be opened.</source>
        <translation>%1 nije moguće otvoriti.</translation>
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
        <source>C&amp;hange folder...</source>
        <translation>Pro&amp;mijeni folder...</translation>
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
    <message>
        <source>no detector to compare with</source>
        <translation>nema detektora za poređenje</translation>
    </message>
    <message>
        <source>conflicted copy</source>
        <translation>konfliktna kopija</translation>
    </message>
    <message>
        <source>copy of %1</source>
        <translation>kopija od %1</translation>
    </message>
    <message>
        <source>No kept configuration is of the port and detector chosen.</source>
        <translation>Nijedna sačuvana konfiguracija nije sa izabranog porta i detektora.</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Zaustavi</translation>
    </message>
    <message>
        <source>The reading was stopped. What was read is remembered: open History again to read the rest.</source>
        <translation>Čitanje je zaustavljeno. Pročitano je zapamćeno: ponovo otvorite Historiju da se pročita ostatak.</translation>
    </message>
    <message>
        <source>unreadable conflicted copy</source>
        <translation>nečitljiva konfliktna kopija</translation>
    </message>
    <message>
        <source>D&amp;etectors...</source>
        <translation>D&amp;etektori...</translation>
    </message>
    <message>
        <source>One row per detector: its last visit, whether a visit is due, and how far it is from the office's standard.</source>
        <translation>Jedan red po detektoru: njegova posljednja posjeta, da li je posjeta na redu i koliko se razlikuje od standarda ureda.</translation>
    </message>
    <message>
        <source>This record cannot be read now.</source>
        <translation>Ovaj zapis se sada ne može pročitati.</translation>
    </message>
    <message>
        <source>The list is read again from the folder.</source>
        <translation>Lista se ponovo čita iz foldera.</translation>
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
    <message>
        <source>edited, not programmed</source>
        <translation>izmijenjeno, nije programirano</translation>
    </message>
    <message>
        <source>sent, not read back</source>
        <translation>poslano, nije pročitano nazad</translation>
    </message>
    <message>
        <source>sent, the detector holds other values</source>
        <translation>poslano, detektor sadrži druge vrijednosti</translation>
    </message>
    <message>
        <source>sent, could not be read back</source>
        <translation>poslano, čitanje nazad nije uspjelo</translation>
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
    <message>
        <source>The detector holds other values than were programmed.</source>
        <translation>Detektor sadrži druge vrijednosti od programiranih.</translation>
    </message>
    <message>
        <source>Its configuration from before programming is kept in the history (Ctrl+H).</source>
        <translation>Njegova konfiguracija od prije programiranja je sačuvana u historiji (Ctrl+H).</translation>
    </message>
    <message>
        <source>The detector's configuration from before programming could not be read, so it is not in the history.</source>
        <translation>Konfiguraciju detektora od prije programiranja nije bilo moguće pročitati, pa nije u historiji.</translation>
    </message>
    <message>
        <source>The detector's configuration from before programming could not be kept, so it is not in the history.</source>
        <translation>Konfiguraciju detektora od prije programiranja nije bilo moguće sačuvati, pa nije u historiji.</translation>
    </message>
    <message>
        <source>Programmed and verified: the detector holds the new configuration.</source>
        <translation>Programirano i provjereno: detektor sadrži novu konfiguraciju.</translation>
    </message>
    <message>
        <source>The configuration was sent to the detector.</source>
        <translation>Konfiguracija je poslana detektoru.</translation>
    </message>
    <message>
        <source>It was not read back, so it is not verified. To have every Program read back and compared, check "Read back after programming" in the pages' right-click menu.</source>
        <translation>Nije pročitana nazad, pa nije provjerena. Da bi se nakon svakog programiranja konfiguracija pročitala i uporedila, uključite "Provjeri čitanjem nakon programiranja" u meniju desnog klika na stranicama.</translation>
    </message>
    <message>
        <source>Program again. If the same entries differ again, the detector does not take those values: keep the values it holds, or have the detector seen to.</source>
        <translation>Programirajte ponovo. Ako se iste stavke opet razlikuju, detektor ne prihvata te vrijednosti: zadržite vrijednosti koje sadrži ili dajte detektor na pregled.</translation>
    </message>
    <message>
        <source>%1: programmed %2 (%4), detector holds %3 (%5)</source>
        <translation>%1: programirano %2 (%4), detektor sadrži %3 (%5)</translation>
    </message>
    <message>
        <source>Compare with the standard</source>
        <translation>Uporedi sa standardom</translation>
    </message>
    <message>
        <source>The office's standard is a configuration file: standard.loopset in the history folder (%1), which every laptop that shares the folder finds, or a file chosen in the Detectors box (Detectors... in the pages' menu).</source>
        <translation>Standard ureda je konfiguraciona datoteka: standard.loopset u folderu historije (%1), koju nalazi svaki laptop koji dijeli taj folder, ili datoteka izabrana u prozoru Detektori (Detektori... u meniju desnog klika na stranicama).</translation>
    </message>
    <message>
        <source>The office's standard cannot be read.</source>
        <translation>Standard ureda nije moguće pročitati.</translation>
    </message>
    <message>
        <source>No office's standard is set.</source>
        <translation>Standard ureda nije postavljen.</translation>
    </message>
    <message>
        <source>Standard: %1</source>
        <translation>Standard: %1</translation>
    </message>
    <message>
        <source>The window holds the same configuration as the office's standard.</source>
        <translation>Prozor sadrži istu konfiguraciju kao standard ureda.</translation>
    </message>
    <message>
        <source>The window's configuration differs from the office's standard in these entries:</source>
        <translation>Konfiguracija u prozoru se razlikuje od standarda ureda u ovim stavkama:</translation>
    </message>
    <message>
        <source>%1: window %2, standard %3</source>
        <translation>%1: prozor %2, standard %3</translation>
    </message>
    <message>
        <source>Programmed and verified: the practice detector holds the new configuration.</source>
        <translation>Programirano i provjereno: detektor za vježbu sadrži novu konfiguraciju.</translation>
    </message>
    <message>
        <source>The configuration was sent to the practice detector.</source>
        <translation>Konfiguracija je poslana detektoru za vježbu.</translation>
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
    <name>UnprogrammedEdits</name>
    <message>
        <source>History</source>
        <translation>Historija</translation>
    </message>
    <message>
        <source>The edited levels could not be kept in the history: closing now loses them.</source>
        <translation>Izmijenjene nivoe nije moguće sačuvati u historiji: zatvaranjem sada se gube.</translation>
    </message>
    <message>
        <source>Save them to a file first, or close without them. Cancel keeps the window open.</source>
        <translation>Prvo ih sačuvajte u datoteku ili zatvorite bez njih. Odustani ostavlja prozor otvorenim.</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Sačuvaj...</translation>
    </message>
    <message>
        <source>Close &amp;without them</source>
        <translation>Zatvori &amp;bez njih</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Odustani</translation>
    </message>
    <message>
        <source>The edited levels could not be kept in the history: what replaces them now loses them.</source>
        <translation>Izmijenjene nivoe nije moguće sačuvati u historiji: ako ih sada zamijenite, gube se.</translation>
    </message>
    <message>
        <source>Save them to a file first, or go on without them. Cancel keeps them in the window.</source>
        <translation>Prvo ih sačuvajte u datoteku ili nastavite bez njih. Odustani ih ostavlja u prozoru.</translation>
    </message>
    <message>
        <source>Go on &amp;without them</source>
        <translation>Nastavi &amp;bez njih</translation>
    </message>
</context>
<context>
    <name>ExchangeFailures</name>
    <message>
        <source>%1 (%2) could not be opened.</source>
        <translation>%1 (%2) nije moguće otvoriti.</translation>
    </message>
    <message>
        <source>Check the port: the port menu (right-click the COM port box) lists the serial ports there are.</source>
        <translation>Provjerite port: meni porta (desni klik na polje COM port) navodi postojeće serijske portove.</translation>
    </message>
    <message>
        <source>Nothing came from the detector within 5 seconds of the reset request: it did not announce itself with "?" after a reset.</source>
        <translation>Od detektora ništa nije stiglo u roku od 5 sekundi nakon zahtjeva za reset: nije se javio sa "?" nakon reseta.</translation>
    </message>
    <message>
        <source>Press Connect, then OK, then the detector's RESET button within 5 seconds. Check that the cable is on the detector's serial port, and that %1 is the adapter's port (the port menu lists the ports).</source>
        <translation>Pritisnite Konektuj se, zatim OK, pa RESET dugme na detektoru u roku od 5 sekundi. Provjerite da je kabl na serijskom portu detektora i da je %1 port adaptera (meni porta navodi portove).</translation>
    </message>
    <message>
        <source>Characters came within 5 seconds of the reset request (%3 in all), but no "?" among them: the detector's announcement after a reset did not come.</source>
        <translation>U roku od 5 sekundi nakon zahtjeva za reset stigli su znakovi (ukupno %3), ali među njima nema "?": javljanje detektora nakon reseta nije stiglo.</translation>
    </message>
    <message>
        <source>Something answers on %1, but not as the detector after its reset. Check that the cable is on the detector's serial port and not on another device, then press Connect, OK and RESET again. What came is under Show Details.</source>
        <translation>Nešto odgovara na %1, ali ne kao detektor nakon reseta. Provjerite da je kabl na serijskom portu detektora, a ne na drugom uređaju, pa ponovo pritisnite Konektuj se, OK i RESET. Ono što je stiglo prikazuje dugme Prikaži detalje.</translation>
    </message>
    <message>
        <source>The detector announced itself, but the setup command could not be sent on %1.</source>
        <translation>Detektor se javio, ali komandu za podešavanje nije bilo moguće poslati na %1.</translation>
    </message>
    <message>
        <source>Plug the adapter in again if it came loose, then Connect again and press the detector's RESET button.</source>
        <translation>Ponovo priključite adapter ako se izvukao, pa se ponovo konektujte i pritisnite RESET dugme na detektoru.</translation>
    </message>
    <message>
        <source>The detector announced itself with "?", but did not answer the setup command with SETUP&gt; within 5 seconds.</source>
        <translation>Detektor se javio sa "?", ali na komandu za podešavanje nije odgovorio sa SETUP&gt; u roku od 5 sekundi.</translation>
    </message>
    <message>
        <source>Press Connect, OK and RESET again. If it happens again, the detector does not hear the PC: check the cable's wire from the PC to the detector (a null-modem cable or adapter where the detector needs one).</source>
        <translation>Ponovo pritisnite Konektuj se, OK i RESET. Ako se ponovi, detektor ne čuje računar: provjerite žicu kabla od računara prema detektoru (null-modem kabl ili adapter gdje ga detektor traži).</translation>
    </message>
    <message>
        <source>The read command could not be sent on %1.</source>
        <translation>Komandu za čitanje nije bilo moguće poslati na %1.</translation>
    </message>
    <message>
        <source>The window is disconnected; its levels are unchanged. Plug the adapter in again if it came loose, then Connect and Load again.</source>
        <translation>Prozor je diskonektovan; njegovi nivoi su nepromijenjeni. Ponovo priključite adapter ako se izvukao, pa se konektujte i ponovo učitajte.</translation>
    </message>
    <message>
        <source>The detector sent nothing within 5 seconds after the read command.</source>
        <translation>Detektor nije poslao ništa u roku od 5 sekundi nakon komande za čitanje.</translation>
    </message>
    <message>
        <source>The levels are unchanged and the window is still connected. Load again; if the detector stays silent, Disconnect, then Connect again and press RESET.</source>
        <translation>Nivoi su nepromijenjeni i prozor je i dalje konektovan. Ponovo učitajte; ako detektor i dalje ćuti, diskonektujte se, pa se ponovo konektujte i pritisnite RESET.</translation>
    </message>
    <message>
        <source>Only %3 of the reply's 41 characters came within 5 seconds: the reply was cut short.</source>
        <translation>Od 41 znaka odgovora u roku od 5 sekundi stiglo ih je samo %3: odgovor je prekinut.</translation>
    </message>
    <message>
        <source>The levels are unchanged and the window is still connected. Load again; if it keeps happening, check the cable and its plugs.</source>
        <translation>Nivoi su nepromijenjeni i prozor je i dalje konektovan. Ponovo učitajte; ako se to ponavlja, provjerite kabl i njegove konektore.</translation>
    </message>
    <message>
        <source>The reply's closing END&gt; came after %5 characters instead of 41: a character was added or lost on the line, which would shift every value.</source>
        <translation>Završni END&gt; odgovora stigao je nakon %5 znakova umjesto nakon 41: na liniji je neki znak dodat ili izgubljen, što bi pomjerilo svaku vrijednost.</translation>
    </message>
    <message>
        <source>The program command could not be sent on %1.</source>
        <translation>Komandu za programiranje nije bilo moguće poslati na %1.</translation>
    </message>
    <message>
        <source>Nothing was programmed: the detector keeps its configuration. Plug the adapter in again if it came loose, then Connect and Program again.</source>
        <translation>Ništa nije programirano: detektor zadržava svoju konfiguraciju. Ponovo priključite adapter ako se izvukao, pa se konektujte i ponovo programirajte.</translation>
    </message>
    <message>
        <source>The detector did not answer the program command with PROG(36)&gt; within 5 seconds; no byte of the new configuration was sent.</source>
        <translation>Detektor nije odgovorio na komandu za programiranje sa PROG(36)&gt; u roku od 5 sekundi; nijedan bajt nove konfiguracije nije poslat.</translation>
    </message>
    <message>
        <source>The detector keeps its configuration. Connect again, press RESET, and Program again.</source>
        <translation>Detektor zadržava svoju konfiguraciju. Ponovo se konektujte, pritisnite RESET i ponovo programirajte.</translation>
    </message>
    <message>
        <source>The line was lost when %4 of the 36 bytes of the new configuration had been sent.</source>
        <translation>Veza je izgubljena kada je bilo poslato %4 od 36 bajtova nove konfiguracije.</translation>
    </message>
    <message>
        <source>The detector may hold part of the new configuration. Connect again (its reset clears the part) and Program again.</source>
        <translation>Detektor možda sadrži dio nove konfiguracije. Ponovo se konektujte (njegov reset briše taj dio) i ponovo programirajte.</translation>
    </message>
    <message>
        <source>What it held before is kept in the history (Ctrl+H).</source>
        <translation>Ono što je sadržao prije sačuvano je u historiji (Ctrl+H).</translation>
    </message>
    <message>
        <source>What it held before is not in the history: it could not be read or kept.</source>
        <translation>Ono što je sadržao prije nije u historiji: nije se moglo pročitati ni sačuvati.</translation>
    </message>
    <message>
        <source>The levels in the window are unchanged. Plug the adapter in again if it came loose, then Disconnect, Connect, and read the detector with Compare with detector (Ctrl+D).</source>
        <translation>Nivoi u prozoru su nepromijenjeni. Ponovo priključite adapter ako se izvukao, pa se diskonektujte, konektujte i pročitajte detektor sa Uporedi sa detektorom (Ctrl+D).</translation>
    </message>
    <message>
        <source>The levels in the window are unchanged. Read the detector again with Compare with detector (Ctrl+D); if it keeps failing, check the cable and its plugs.</source>
        <translation>Nivoi u prozoru su nepromijenjeni. Ponovo pročitajte detektor sa Uporedi sa detektorom (Ctrl+D); ako i dalje ne uspijeva, provjerite kabl i njegove konektore.</translation>
    </message>
    <message>
        <source>The serial line failed on %1.</source>
        <translation>Serijska linija na %1 je otkazala.</translation>
    </message>
    <message>
        <source>The adapter took no more data: it was pulled out, or the line to it was lost (system error %6: %7).</source>
        <translation>Adapter više nije primao podatke: izvučen je ili je veza s njim izgubljena (sistemska greška %6: %7).</translation>
    </message>
    <message>
        <source>The line took no data for 2 seconds: the cable's handshake lines (hardware flow control) hold it, or the adapter hangs (system error %6: %7).</source>
        <translation>Linija 2 sekunde nije primala podatke: drže je upravljačke linije kabla (hardverska kontrola toka) ili je adapter zaglavljen (sistemska greška %6: %7).</translation>
    </message>
    <message>
        <source>The system refused it (system error %6: %7).</source>
        <translation>Sistem je to odbio (sistemska greška %6: %7).</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Uređaj</translation>
    </message>
    <message>
        <source>Serial unit</source>
        <translation>Serijska jedinica</translation>
    </message>
    <message>
        <source>System error</source>
        <translation>Sistemska greška</translation>
    </message>
    <message>
        <source>Image bytes sent (of 36)</source>
        <translation>Poslato bajtova slike (od 36)</translation>
    </message>
    <message>
        <source>Characters received</source>
        <translation>Primljeno znakova</translation>
    </message>
    <message>
        <source>As text</source>
        <translation>Kao tekst</translation>
    </message>
    <message>
        <source>As hex</source>
        <translation>Heksadecimalno</translation>
    </message>
    <message>
        <source>The practice detector answers nothing because its fault "No answer" is switched on: switch it off under Practice detector faults in the pages' right-click menu, then try again.</source>
        <translation>Detektor za vježbu ne odgovara jer je uključena njegova greška "Ne odgovara": isključite je pod Greške detektora za vježbu u meniju desnog klika na stranicama, pa pokušajte ponovo.</translation>
    </message>
    <message>
        <source>The practice detector cut its reply short because its fault "Reply cut short" is switched on: switch it off under Practice detector faults in the pages' right-click menu, then try again.</source>
        <translation>Detektor za vježbu je prekinuo odgovor jer je uključena njegova greška "Prekinut odgovor": isključite je pod Greške detektora za vježbu u meniju desnog klika na stranicama, pa pokušajte ponovo.</translation>
    </message>
</context>
<context>
    <name>EntryWords</name>
    <message>
        <source>active sensitivity level</source>
        <translation>aktivni nivo osjetljivosti</translation>
    </message>
    <message>
        <source>filtering %1</source>
        <translation>filtriranje %1</translation>
    </message>
    <message>
        <source>sensitivity %1</source>
        <translation>osjetljivost %1</translation>
    </message>
    <message>
        <source>PPC %1</source>
        <translation>PPC %1</translation>
    </message>
</context>
<context>
    <name>PortWords</name>
    <message>
        <source>practice</source>
        <translation>vježba</translation>
    </message>
</context>
<context>
    <name>Practice</name>
    <message>
        <source>The practice detector's records cannot be read: %1</source>
        <translation>Zapisi detektora za vježbu ne mogu se pročitati: %1</translation>
    </message>
    <message>
        <source>Practice detector (built in)</source>
        <translation>Detektor za vježbu (ugrađen)</translation>
    </message>
    <message>
        <source>A simulated detector inside Loopset, to practise on without a detector or a cable.</source>
        <translation>Simulirani detektor unutar programa Loopset, za vježbu bez detektora i kabla.</translation>
    </message>
    <message>
        <source>The practice detector built into Loopset: no detector or cable needed.</source>
        <translation>Detektor za vježbu ugrađen u Loopset: nisu potrebni ni detektor ni kabl.</translation>
    </message>
    <message>
        <source>Practice detector &amp;faults</source>
        <translation>&amp;Greške detektora za vježbu</translation>
    </message>
    <message>
        <source>No &amp;answer</source>
        <translation>Ne &amp;odgovara</translation>
    </message>
    <message>
        <source>It answers nothing, as a detector on another port or one never reset.</source>
        <translation>Ne odgovara ništa, kao detektor na drugom portu ili detektor koji nije resetovan.</translation>
    </message>
    <message>
        <source>Reply &amp;cut short</source>
        <translation>Pre&amp;kinut odgovor</translation>
    </message>
    <message>
        <source>Its reply to Load stops halfway through the configuration.</source>
        <translation>Njegov odgovor na Učitaj prekida se na pola konfiguracije.</translation>
    </message>
    <message>
        <source>&amp;Line lost during Program</source>
        <translation>&amp;Veza prekinuta tokom programiranja</translation>
    </message>
    <message>
        <source>The line fails halfway through programming, as a cable pulled out.</source>
        <translation>Veza se prekida na pola programiranja, kao kad se izvuče kabl.</translation>
    </message>
    <message>
        <source>Read-back &amp;differs</source>
        <translation>Provjera čitanjem se &amp;razlikuje</translation>
    </message>
    <message>
        <source>It keeps one programmed value one off, so the read-back finds a difference.</source>
        <translation>Jednu programiranu vrijednost pamti pogrešno za jedan, pa provjera čitanjem nađe razliku.</translation>
    </message>
    <message>
        <source>Prac&amp;tice detector</source>
        <translation>Detektor za &amp;vježbu</translation>
    </message>
    <message>
        <source>Also list the records of the practice detector built into Loopset.</source>
        <translation>Prikaži i zapise detektora za vježbu ugrađenog u Loopset.</translation>
    </message>
    <message>
        <source>Only the practice detector's records are kept: check Practice detector to list them.</source>
        <translation>Sačuvani su samo zapisi detektora za vježbu: označite Detektor za vježbu da ih prikažete.</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>the levels in the window</source>
        <translation>nivoi u prozoru</translation>
    </message>
    <message>
        <source>a saved file, not a record of a detector</source>
        <translation>sačuvana datoteka, ne zapis detektora</translation>
    </message>
    <message>
        <source>does not apply: a saved file records no programming</source>
        <translation>ne odnosi se: sačuvana datoteka ne bilježi programiranje</translation>
    </message>
    <message>
        <source>does not apply: nothing was programmed</source>
        <translation>ne odnosi se: ništa nije programirano</translation>
    </message>
    <message>
        <source>no: programming stopped on the way; the detector may hold part of the new configuration</source>
        <translation>ne: programiranje je prekinuto; detektor možda sadrži dio nove konfiguracije</translation>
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
    <message>
        <source>no: the configuration was sent, but no read-back showed what the detector holds</source>
        <translation>ne: konfiguracija je poslana, ali nijedno čitanje nazad nije pokazalo šta detektor sadrži</translation>
    </message>
    <message>
        <source>It names no detector and no port, so no record of the same detector can be found to compare it with.</source>
        <translation>Ne navodi ni detektor ni port, pa se ne može naći zapis istog detektora za poređenje.</translation>
    </message>
    <message>
        <source>A saved file shows the levels it holds, not what a detector held: the history's records show what passed between Loopset and a detector, and when.</source>
        <translation>Sačuvana datoteka pokazuje nivoe koje sadrži, a ne ono što je detektor sadržavao: zapisi historije pokazuju šta je prošlo između programa Loopset i detektora, i kada.</translation>
    </message>
    <message>
        <source>Only the practice detector's records bear the name %1: the file may hold levels from practice, not a real detector's.</source>
        <translation>Ime %1 nose samo zapisi detektora za vježbu: datoteka možda sadrži nivoe iz vježbe, a ne nivoe stvarnog detektora.</translation>
    </message>
    <message>
        <source>Changes since the newest record of this detector</source>
        <translation>Promjene u odnosu na najnoviji zapis ovog detektora</translation>
    </message>
    <message>
        <source>No record of this detector is kept in the history.</source>
        <translation>U historiji nema sačuvanog zapisa ovog detektora.</translation>
    </message>
    <message>
        <source>Sign-off</source>
        <translation>Ovjera</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Potpis</translation>
    </message>
    <message>
        <source>Cabinet or detector serial number</source>
        <translation>Serijski broj ormara ili detektora</translation>
    </message>
    <message>
        <source>PRACTICE</source>
        <translation>VJEŽBA</translation>
    </message>
    <message>
        <source>Practice</source>
        <translation>Vježba</translation>
    </message>
    <message>
        <source>the levels of the practice detector built into Loopset, not of a real detector</source>
        <translation>nivoi detektora za vježbu ugrađenog u Loopset, ne stvarnog detektora</translation>
    </message>
    <message>
        <source>a sync tool's conflicted copy of %1</source>
        <translation>konfliktna kopija sinhronizacije od %1</translation>
    </message>
    <message>
        <source>does not apply: a conflicted copy is not the record</source>
        <translation>ne odnosi se: konfliktna kopija nije zapis</translation>
    </message>
    <message>
        <source>%1, English edition</source>
        <translation>%1, englesko izdanje</translation>
    </message>
    <message>
        <source>%1, local edition</source>
        <translation>%1, lokalno izdanje</translation>
    </message>
    <message>
        <source>The office's standard</source>
        <translation>Standard ureda</translation>
    </message>
    <message>
        <source>Every entry is the same as in the office's standard (%1).</source>
        <translation>Sve stavke su iste kao u standardu ureda (%1).</translation>
    </message>
    <message>
        <source>Compared with the office's standard (%1), entries that differ: %2</source>
        <translation>U odnosu na standard ureda (%1), stavki koje se razlikuju: %2</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>This configuration</source>
        <translation>Ova konfiguracija</translation>
    </message>
    <message>
        <source>The office's standard (%1) is set, but it cannot be read, so this configuration is not compared with it.</source>
        <translation>Standard ureda (%1) je postavljen, ali se ne može pročitati, pa ova konfiguracija nije upoređena s njim.</translation>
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
        <source>Detector &amp;name...</source>
        <translation>&amp;Ime detektora...</translation>
    </message>
    <message>
        <source>Detector &amp;name: %1...</source>
        <translation>&amp;Ime detektora: %1...</translation>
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
<context>
    <name>HistoryReading</name>
    <message>
        <source>Reading the history: %1 of %2 files</source>
        <translation>Čitanje historije: %1 od %2 datoteka</translation>
    </message>
</context>
<context>
    <name>DeviceWords</name>
    <message>
        <source>the built-in practice detector</source>
        <translation>ugrađeni detektor za vježbu</translation>
    </message>
</context>
<context>
    <name>SavingFiles</name>
    <message>
        <source>Error</source>
        <translation>Greška</translation>
    </message>
    <message>
        <source>%1 is a record of the history: the program never changes what the history kept.</source>
        <translation>%1 je zapis historije: program nikad ne mijenja ono što je historija sačuvala.</translation>
    </message>
    <message>
        <source>%1 is a history folder: it holds the records of the detectors, and the program never writes into it.</source>
        <translation>%1 je folder historije: u njemu su zapisi detektora, i program nikad ne piše u njega.</translation>
    </message>
    <message>
        <source>Save it under a name of your own in a folder of your own, such as %1.</source>
        <translation>Sačuvajte pod svojim imenom u svom folderu, na primjer %1.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Reads, edits and programs an inductive loop detector's configuration.</source>
        <translation>Čita, mijenja i programira konfiguraciju detektora induktivne petlje.</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Prikazuje ovu pomoć.</translation>
    </message>
    <message>
        <source>Start with PORT in the COM port box: a COM number (33) or a device path (/dev/serial/by-id/...).</source>
        <translation>Pokreće program sa PORT u polju COM port: broj COM porta (33) ili putanja uređaja (/dev/serial/by-id/...).</translation>
    </message>
    <message>
        <source>Start with the practice detector built into the program in the COM port box (the same as --port practice).</source>
        <translation>Pokreće program sa detektorom za vježbu ugrađenim u program u polju COM port (isto kao --port practice).</translation>
    </message>
    <message>
        <source>file</source>
        <translation>datoteka</translation>
    </message>
    <message>
        <source>A configuration (.loopset) to open at start.</source>
        <translation>Konfiguracija (.loopset) koja se otvara pri pokretanju.</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[DATOTEKA]</translation>
    </message>
    <message>
        <source>--port and --practice exclude each other</source>
        <translation>--port i --practice se međusobno isključuju</translation>
    </message>
    <message>
        <source>Start with PORT in the COM port box: a COM port's number (3) or its name (COM3).</source>
        <translation>Pokreće program sa PORT u polju COM port: broj COM porta (3) ili njegovo ime (COM3).</translation>
    </message>
</context>
<context>
    <name>NoDisplay</name>
    <message>
        <source>%1: no display to show the window on; loopset-cli works without one</source>
        <translation>%1: nema ekrana na kojem bi se prikazao prozor; loopset-cli radi i bez ekrana</translation>
    </message>
</context>
<context>
    <name>SystemErrors</name>
    <message>
        <source>Operation not permitted</source>
        <translation>Radnja nije dozvoljena</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Nema takve datoteke ni uređaja</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Greška ulaza/izlaza</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>Nema takvog uređaja ni adrese</translation>
    </message>
    <message>
        <source>Bad file descriptor</source>
        <translation>Port više nije otvoren</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Resurs je privremeno nedostupan</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Pristup nije dozvoljen</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Uređaj je zauzet</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Nije folder</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>Nema takvog uređaja</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>To je folder, a ne uređaj</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Neispravan argument</translation>
    </message>
    <message>
        <source>Inappropriate ioctl for device</source>
        <translation>Uređaj ne prihvata naredbe serijskog porta</translation>
    </message>
    <message>
        <source>Broken pipe</source>
        <translation>Veza je prekinuta</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>Isteklo je vrijeme čekanja</translation>
    </message>
    <message>
        <source>The system cannot find the file specified</source>
        <translation>Sistem ne može pronaći navedeni uređaj ni datoteku</translation>
    </message>
    <message>
        <source>The system cannot find the path specified</source>
        <translation>Sistem ne može pronaći navedenu putanju</translation>
    </message>
    <message>
        <source>Access is denied</source>
        <translation>Pristup je odbijen</translation>
    </message>
    <message>
        <source>The handle is invalid</source>
        <translation>Port više nije otvoren</translation>
    </message>
    <message>
        <source>The device does not recognize the command</source>
        <translation>Uređaj ne prepoznaje naredbu</translation>
    </message>
    <message>
        <source>A device attached to the system is not functioning</source>
        <translation>Uređaj priključen na računar ne radi</translation>
    </message>
    <message>
        <source>The process cannot access the file because it is being used by another process</source>
        <translation>Port koristi drugi program</translation>
    </message>
    <message>
        <source>The parameter is incorrect</source>
        <translation>Parametar nije ispravan</translation>
    </message>
    <message>
        <source>The semaphore timeout period has expired</source>
        <translation>Isteklo je vrijeme čekanja</translation>
    </message>
    <message>
        <source>The I/O operation has been aborted because of either a thread exit or an application request</source>
        <translation>Operacija ulaza/izlaza je prekinuta</translation>
    </message>
    <message>
        <source>The request could not be performed because of an I/O device error</source>
        <translation>Zahtjev nije izvršen zbog greške uređaja ulaza/izlaza</translation>
    </message>
    <message>
        <source>A serial I/O operation completed because the timeout period expired</source>
        <translation>Isteklo je vrijeme čekanja serijske operacije</translation>
    </message>
    <message>
        <source>The device is not connected</source>
        <translation>Uređaj nije priključen</translation>
    </message>
    <message>
        <source>This operation returned because the timeout period expired</source>
        <translation>Isteklo je vrijeme čekanja</translation>
    </message>
</context>
<context>
    <name>Detectors</name>
    <message>
        <source>Detector</source>
        <translation>Detektor</translation>
    </message>
    <message>
        <source>Last visit</source>
        <translation>Posljednja posjeta</translation>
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
        <source>What was done</source>
        <translation>Šta je urađeno</translation>
    </message>
    <message>
        <source>Visits</source>
        <translation>Posjete</translation>
    </message>
    <message>
        <source>Months since</source>
        <translation>Mjeseci od tada</translation>
    </message>
    <message>
        <source>Due</source>
        <translation>Na redu</translation>
    </message>
    <message>
        <source>Differs from the standard</source>
        <translation>Razlika od standarda</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>da</translation>
    </message>
    <message>
        <source>no</source>
        <translation>ne</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nema</translation>
    </message>
    <message>
        <source>History folder</source>
        <translation>Folder historije</translation>
    </message>
    <message>
        <source>A visit is due</source>
        <translation>Posjeta je na redu</translation>
    </message>
    <message>
        <source>%1 months after the last one</source>
        <translation>kad od posljednje prođe mjeseci: %1</translation>
    </message>
    <message>
        <source>Office's standard</source>
        <translation>Standard ureda</translation>
    </message>
    <message>
        <source>none set</source>
        <translation>nije postavljen</translation>
    </message>
    <message>
        <source>Detectors</source>
        <translation>Detektora</translation>
    </message>
    <message>
        <source>Due for a visit</source>
        <translation>Na redu za posjetu</translation>
    </message>
    <message>
        <source>Differ from the standard</source>
        <translation>Razlikuju se od standarda</translation>
    </message>
    <message>
        <source>No detector has records in this folder.</source>
        <translation>Nijedan detektor nema zapise u ovom folderu.</translation>
    </message>
    <message>
        <source>Detectors whose visit is due, whose last configuration differs from the office's standard or whose configuration is unknown come first, in bold.</source>
        <translation>Detektori kojima je posjeta na redu, čija se posljednja konfiguracija razlikuje od standarda ureda ili čija konfiguracija nije poznata su prvi, podebljano.</translation>
    </message>
    <message>
        <source>Detectors and their visits</source>
        <translation>Detektori i njihove posjete</translation>
    </message>
    <message>
        <source>made %1</source>
        <translation>napravljeno %1</translation>
    </message>
    <message>
        <source>a visit is due after %1 months</source>
        <translation>posjeta je na redu nakon mjeseci: %1</translation>
    </message>
    <message>
        <source>no office's standard</source>
        <translation>bez standarda ureda</translation>
    </message>
    <message>
        <source>standard %1</source>
        <translation>standard %1</translation>
    </message>
    <message>
        <source>detectors %1.pdf</source>
        <translation>detektori %1.pdf</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>nepoznato</translation>
    </message>
</context>
<context>
    <name>DetectorsDialog</name>
    <message>
        <source>Detectors</source>
        <translation>Detektori</translation>
    </message>
    <message>
        <source>Months between visits</source>
        <translation>Mjeseci između posjeta</translation>
    </message>
    <message>
        <source>A visit is &amp;due after</source>
        <translation>Posjeta je na &amp;redu nakon</translation>
    </message>
    <message>
        <source>months (the field's guidance: every 6 to 12 months)</source>
        <translation>mjeseci (preporuka sa terena: svakih 6 do 12 mjeseci)</translation>
    </message>
    <message>
        <source>Choose &amp;standard...</source>
        <translation>&amp;Izaberi standard...</translation>
    </message>
    <message>
        <source>Use the &amp;folder's standard</source>
        <translation>Standard iz &amp;foldera</translation>
    </message>
    <message>
        <source>The file standard.loopset in the history folder, when there is one.</source>
        <translation>Datoteka standard.loopset u folderu historije, kada postoji.</translation>
    </message>
    <message>
        <source>Bold: a visit is due, the last configuration differs from the office's standard, or what the detector holds is unknown. Double-click a detector to list its records.</source>
        <translation>Podebljano: posjeta je na redu, posljednja konfiguracija se razlikuje od standarda ureda ili nije poznato šta detektor sadrži. Dvaput kliknite na detektor da vidite njegove zapise.</translation>
    </message>
    <message>
        <source>&amp;Print list...</source>
        <translation>Š&amp;tampaj listu...</translation>
    </message>
    <message>
        <source>Save the list as a PDF to print (Ctrl+P).</source>
        <translation>Sačuvaj listu kao PDF za štampu (Ctrl+P).</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Zatvori</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>Office's standard: %1 cannot be read, so no detector is compared with it (%2).</source>
        <translation>Standard ureda: %1 nije moguće pročitati, pa se nijedan detektor ne poredi s njim (%2).</translation>
    </message>
    <message>
        <source>Office's standard: %1 (chosen here)</source>
        <translation>Standard ureda: %1 (izabran ovdje)</translation>
    </message>
    <message>
        <source>Office's standard: %1 (the history folder's)</source>
        <translation>Standard ureda: %1 (iz foldera historije)</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>Historiju nije moguće pročitati: %1</translation>
    </message>
    <message>
        <source>No detector has records in this folder yet: every Load and Program adds to the history.</source>
        <translation>Nijedan detektor još nema zapise u ovom folderu: svako učitavanje i programiranje dodaje u historiju.</translation>
    </message>
    <message>
        <source>Detectors: %1 · a visit due: %2 · differing from the standard: %3</source>
        <translation>Detektora: %1 · posjeta na redu: %2 · razlikuje se od standarda: %3</translation>
    </message>
    <message>
        <source>Detectors: %1 · a visit due: %2</source>
        <translation>Detektora: %1 · posjeta na redu: %2</translation>
    </message>
    <message>
        <source>Office's standard</source>
        <translation>Standard ureda</translation>
    </message>
    <message>
        <source>This file cannot be the office's standard.</source>
        <translation>Ova datoteka ne može biti standard ureda.</translation>
    </message>
    <message>
        <source>Choose a configuration saved from Loopset (Ctrl+S in the main window).</source>
        <translation>Izaberite konfiguraciju sačuvanu iz Loopseta (Ctrl+S u glavnom prozoru).</translation>
    </message>
    <message>
        <source>The list could not be saved.</source>
        <translation>Listu nije bilo moguće sačuvati.</translation>
    </message>
    <message>
        <source>The reading was stopped. What was read is remembered: open Detectors again to read the rest.</source>
        <translation>Čitanje je zaustavljeno. Pročitano je zapamćeno: ponovo otvorite Detektore da se pročita ostatak.</translation>
    </message>
    <message>
        <source>Office's standard: none set. Copy the office's configuration into the history folder as standard.loopset with the file manager (Loopset itself never writes there), or choose a file.</source>
        <translation>Standard ureda: nije postavljen. Kopirajte konfiguraciju ureda u folder historije kao standard.loopset pomoću upravitelja datoteka (sam Loopset tamo nikad ne piše) ili izaberite datoteku.</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Show Details...</source>
        <translation>Prikaži detalje...</translation>
    </message>
    <message>
        <source>Hide Details...</source>
        <translation>Sakrij detalje...</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>Delete</source>
        <translation>Obriši</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Označi sve</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>Delete</source>
        <translation>Obriši</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Označi sve</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sačuvaj</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>Sačuvaj sve</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Resetuj</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Vrati početne vrijednosti</translation>
    </message>
</context>
<context>
    <name>QDialogButtonBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>Upotreba: %1</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Nepoznate opcije: %1.</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Prikazuje pomoć za opcije komandne linije.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Prikazuje pomoć sa opcijama Qt-a.</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Sačuvaj</translation>
    </message>
    <message>
        <source>Show </source>
        <translation>Prikaži </translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Sačuvaj kao</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Nazad</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Idi nazad</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Nadređeni folder</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>Idi u nadređeni folder</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Napravi novi folder</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Napravi novi folder</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Novi folder</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Novi folder</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Prikaz liste</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Promijeni u prikaz liste</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>Lista mjesta i oznaka</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Vrsta datoteka:</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Izaberi folder</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Folderi</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Obriši</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Obriši</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Folder nije pronađen.
Provjerite da li je ime foldera ispravno.</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Datoteka nije pronađena.
Provjerite da li je ime datoteke ispravno.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 već postoji.
Da li želite da je zamijenite?</translation>
    </message>
    <message>
        <source>'%1' is write protected.
Do you want to delete it anyway?</source>
        <translation>'%1' je zaštićen od pisanja.
Da li ga ipak želite obrisati?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete '%1'?</source>
        <translation>Da li zaista želite obrisati '%1'?</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Moj računar</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Folder nije moguće obrisati.</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Naziv</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Računar</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Moj računar</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Neispravno ime datoteke</translation>
    </message>
    <message>
        <source>&lt;b&gt;The name &quot;%1&quot; cannot be used.&lt;/b&gt;&lt;p&gt;Try using another name, with fewer characters or no punctuation marks.</source>
        <translation>&lt;b&gt;Ime &quot;%1&quot; nije moguće koristiti.&lt;/b&gt;&lt;p&gt;Pokušajte sa drugim imenom, sa manje znakova ili bez interpunkcijskih znakova.</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Drive</source>
        <translation>Disk</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datoteka</translation>
    </message>
    <message>
        <source>File Folder</source>
        <comment>Match Windows Explorer</comment>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Prečica</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Prečica</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Nepoznato</translation>
    </message>
</context>
</TS>
