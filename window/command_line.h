// The window's command line: --port PORT (-p), --help, --version, and a configuration file.
#pragma once

#include <QString>

class QCommandLineParser;

void AddWindowOptions(QCommandLineParser& parser);

// The COM port box's text at start as the command line gives it; empty when not given.
QString StartPort(const QCommandLineParser& parser);

// The configuration file to open at start; empty when none is given.
QString StartFile(const QCommandLineParser& parser);
