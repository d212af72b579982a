#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable for the life of the scope.
class EnvScope {
public:
    EnvScope(const char* name, const QByteArray& value) : name_(name), previous_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvScope() { qputenv(name_, previous_); }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* name_;
    QByteArray previous_;
};
