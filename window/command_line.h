// The window's command line: --port PORT (-p), --practice, --help, --version, and a configuration
// file.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QCommandLineParser;
class TfrmMain;

void AddWindowOptions(QCommandLineParser& parser);

// The COM port box's text at start as the command line gives it; empty when not given.
QString StartPort(const QCommandLineParser& parser);

// The configuration file to open at start; empty when none is given.
QString StartFile(const QCommandLineParser& parser);

// Puts the command line's port in the COM port box and opens its file once the window is up, so
// that a bad file's box stands over the window.
void ApplyStartArguments(TfrmMain& window, const QCommandLineParser& parser);

// The program's file name as the user started it (loopset, loopset-local, config.exe): how its
// command-line answers name it.
QString StartedAs(const char* programPath);

// --help and --version answered before the window's toolkit starts, so that they work without a
// display (over ssh, in a console); so is a command line that gives both --port and --practice.
// `installEditionTexts` puts the edition's catalogues into the application made for the answer.
// Returns the exit status when one of them (or a bad option among them) was answered, nothing
// when the window is to start.
std::optional<int> AnswerWithoutWindow(int argc, char** argv, const QString& startedAs,
                                       const std::function<void()>& installEditionTexts);

// A program of the window's kind has no console of its own on Windows: it writes to the one it
// was started from, if any (nothing to do elsewhere).
void UseStartingConsole();
