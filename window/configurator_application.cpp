/*
 * Wraps Qt's event delivery in a try block, as exceptions must not travel through Qt's event loop.
 */
#include "configurator_application.h"

#include <QMessageBox>

#include <exception>

#include "main.h"

ConfiguratorApplication::ConfiguratorApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(ApplicationTitleFor(QString::fromLocal8Bit(argv[0])));
}

bool ConfiguratorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // What was thrown is no std::exception and carries no text, so the box is built from an
        // empty message.
        ShowError(QString());
    }
    // Reports the event as not handled.
    return false;
}

void ConfiguratorApplication::ShowError(const QString& message) {
    QMessageBox::critical(activeWindow(), applicationName(), ExceptionBoxText(message));
}
