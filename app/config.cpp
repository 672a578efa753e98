// The configurator's entry: the application, its one window, and the event loop.
#include <QCommandLineParser>
#include <QTranslator>

#include "command_line.h"
#include "configurator_application.h"
#include "look.h"
#include "main.h"
#include "no_display.h"
#include "portable_data_folder.h"
#include "window_settings.h"
#ifdef LOOPSET_LOCAL_EDITION
#include "local_texts.h"
#endif

namespace {

constexpr Edition ThisEdition =
#ifdef LOOPSET_LOCAL_EDITION
    Edition::Local;
#else
    Edition::English;
#endif

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationVersion(QStringLiteral(LOOPSET_VERSION));
    const QString programName = ApplicationTitleFor(QString::fromLocal8Bit(argv[0]));
    if (const auto status = AnswerWithoutWindow(argc, argv, programName)) return *status;
    if (!DesktopCanShowWindows()) return SayNoDisplay(programName);
    NoDisplayWatch noDisplay(programName);
    ConfiguratorApplication application(argc, argv);
    noDisplay.Started();
    // A copy carried on a stick keeps its settings beside its history, in its loopset-data.
    if (const std::string portable = PortableDataFolder(); !portable.empty())
        KeepWindowSettingsIn(QString::fromStdString(portable) + QStringLiteral("/settings.ini"));
    QCommandLineParser commandLine;
    AddWindowOptions(commandLine);
    commandLine.process(application);
    ApplyWindowLook(application);
#ifdef LOOPSET_LOCAL_EDITION
    // Installed before the window exists: the edition's texts are fixed for the whole run.
    QTranslator localTexts;
    if (LoadLocalTexts(localTexts)) application.installTranslator(&localTexts);
#endif
    TfrmMain window(ThisEdition);
    window.show();
    ApplyStartArguments(window, commandLine);
    return application.exec();
}
