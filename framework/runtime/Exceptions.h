#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// The framework's failures. Each carries a message written for the user:
// the framework shows it when a failure escapes a handler.
class RuntimeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Something that a routine fetched was not there. `missing` says what, in
// words a user understands ("the folder /home/ann/Bindloz.app/.../drive_c").
class NilObjectException : public RuntimeException {
public:
    explicit NilObjectException(std::string missing);
    const std::string& missing() const { return m_missing; }

private:
    std::string m_missing;
};

// A file operation failed. The message names the file or folder and the
// reason; errorNumber() is the errno value, 0 when there is none.
class IOException : public RuntimeException {
public:
    explicit IOException(const std::string& message, int errorNumber = 0);
    int errorNumber() const { return m_errorNumber; }

private:
    int m_errorNumber;
};

// The user stopped an operation on purpose: "Cancel" in a progress window,
// or Quit while the operation ran. It ends the handler like any failure,
// but event delivery passes over it without a message: the user asked for
// it. It is no IOException, so code that handles a file failure never
// takes it for one.
class CancelledException : public RuntimeException {
public:
    CancelledException();
};

class IllegalCastException : public RuntimeException {
public:
    explicit IllegalCastException(const std::string& className);
};

// A design-time property set could not be applied: an unknown name or a
// truncated value. The message names the entry.
class PropertySetException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

// A regular expression could not be compiled or run (including a search
// that hit the match limit).
class RegExException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

[[noreturn]] void RaiseNilObjectException(const std::string& missing);

// Every routine of the program treats what it fetches as present: Present
// hands the reference back, or raises NilObjectException naming `missing`.
template <class T> std::shared_ptr<T> Present(std::shared_ptr<T> object, std::string_view missing)
{
    if (!object)
        RaiseNilObjectException(std::string(missing));
    return object;
}
