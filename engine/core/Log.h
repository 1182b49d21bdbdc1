// The engine's printf-style log. Lines go to stderr on the desktop and to the Android log
// on the phone; a test can install a sink to see them.
#pragma once

#include <functional>
#include <string>

namespace nv {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

void logMessage(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Lines below this level are dropped (default Info; NV_LOG_LEVEL=debug lowers it).
void setLogLevel(LogLevel level);
LogLevel logLevel();

// Replaces the output (nullptr restores the default). Called on the thread that logs.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

// Lines logged at Error level since start: the soak and bad-content tests read it.
int errorCount();

}  // namespace nv

#define NVLOG(...) ::nv::logMessage(::nv::LogLevel::Info, __VA_ARGS__)
#define NVLOGD(...) ::nv::logMessage(::nv::LogLevel::Debug, __VA_ARGS__)
#define NVLOGW(...) ::nv::logMessage(::nv::LogLevel::Warn, __VA_ARGS__)
#define NVLOGE(...) ::nv::logMessage(::nv::LogLevel::Error, __VA_ARGS__)
