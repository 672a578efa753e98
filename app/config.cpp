// The configurator's entry: the application, its one window, and the event loop.
#include <QCommandLineParser>

#include "command_line.h"
#include "configurator_application.h"
#include "look.h"
#include "main.h"
#include "no_display.h"
#include "window_settings.h"
#ifdef LOOPSET_LOCAL_EDITION
#include "local_texts.h"
#endif

namespace {

// Picks the edition at compile time, then takes the start through stages that can each end it: a
// request answered without a window, a desktop that can show none, and at last the event loop,
// whose result is the exit status. The line for a missing display is made first, since it is
// needed before any application object exists. Each edition supplies its own installEditionTexts,
// empty in the English one, so the later steps are the same for both.
constexpr Edition ThisEdition =
#ifdef LOOPSET_LOCAL_EDITION
    Edition::Local;
#else
    Edition::English;
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef LOOPSET_LOCAL_EDITION
    LendTheLocalLocaleToTheToolkit();
#endif
    QCoreApplication::setApplicationVersion(QStringLiteral(LOOPSET_VERSION));
    const QString startedAs = StartedAs(argv[0]);
#ifdef LOOPSET_LOCAL_EDITION
    // The edition's texts are fixed for the whole run, and installed in each application before
    // it says anything.
    LocalEditionTexts localTexts;
    const auto installEditionTexts = [&localTexts] { localTexts.Install(); };
    const QString noDisplay = NoDisplayLine(startedAs, &localTexts.Own());
#else
    const auto installEditionTexts = [] {};
    const QString noDisplay = NoDisplayLine(startedAs, nullptr);
#endif
    if (const auto status = AnswerWithoutWindow(argc, argv, startedAs, installEditionTexts)) return *status;
    if (!DesktopCanShowWindows()) return SayNoDisplay(noDisplay);
    // The watch must exist before the application does: Qt ends the process inside that
    // constructor when no platform plugin can start, so code after it would never run to report
    // the failure.
    NoDisplayWatch noDisplayWatch(noDisplay);
    ConfiguratorApplication application(argc, argv);
    noDisplayWatch.Started();
    installEditionTexts();
    QCommandLineParser commandLine;
    AddWindowOptions(commandLine);
    commandLine.process(application);
    ApplyWindowLook(application);
    TfrmMain window(ThisEdition);
    window.show();
    ApplyStartArguments(window, commandLine);
    return application.exec();
}
