// The application object: shows an exception that escapes an event handler in the platform's
// error box (stop icon, the application's title); the handler's remaining steps are skipped and
// the program goes on.
#pragma once

#include <QApplication>

class ConfiguratorApplication : public QApplication {
    Q_OBJECT
public:
    ConfiguratorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    static void ShowError(const QString& message);
};
