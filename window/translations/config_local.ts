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
</TS>
