// The window's command line: --port PORT (-p), --help and --version.
#pragma once

#include <QString>

class QCommandLineParser;

void AddWindowOptions(QCommandLineParser& parser);

// The COM port box's text at start as the command line gives it; empty when not given.
QString StartPort(const QCommandLineParser& parser);
