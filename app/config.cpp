// The configurator's entry: the application, its one window, and the event loop.
#include <QApplication>
#include <QMessageBox>
#include <QTranslator>

#include <exception>

#include "look.h"
#include "main.h"
#ifdef LOOPSET_LOCAL_EDITION
#include "local_texts.h"
#endif

namespace {

// Shows an exception that escapes an event handler in the platform's error box; the handler's
// remaining steps are skipped and the program goes on.
class ConfiguratorApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            ShowError(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            ShowError(QString());
        }
        return false;
    }

private:
    static void ShowError(const QString& message) {
        QMessageBox::critical(activeWindow(), applicationName(), ExceptionBoxText(message));
    }
};

constexpr Edition ThisEdition =
#ifdef LOOPSET_LOCAL_EDITION
    Edition::Local;
#else
    Edition::English;
#endif

}  // namespace

int main(int argc, char** argv) {
    ConfiguratorApplication application(argc, argv);
    application.setApplicationName(ApplicationTitleFor(QString::fromLocal8Bit(argv[0])));
    ApplyWindowLook(application);
#ifdef LOOPSET_LOCAL_EDITION
    QTranslator localTexts;
    if (LoadLocalTexts(localTexts)) application.installTranslator(&localTexts);
#endif
    TfrmMain window(ThisEdition);
    window.show();
    return application.exec();
}
