/*
 * Builds the user-facing messages of the framework's failures; a NilObjectException also keeps its
 * caller's description of what was missing, apart from the composed sentence.
 */
#include "framework/runtime/Exceptions.h"

namespace {

std::string nilObjectMessage(const std::string& missing)
{
    // With no description, the message is still a whole sentence rather than "Could not find .".
    if (missing.empty())
        return "Could not find something the program needed.";
    return "Could not find " + missing + ".";
}

} // namespace

NilObjectException::NilObjectException(std::string missing)
    : RuntimeException(nilObjectMessage(missing))
    , m_missing(std::move(missing))
{
}

IOException::IOException(const std::string& message, int errorNumber)
    : RuntimeException(message)
    , m_errorNumber(errorNumber)
{
}

CancelledException::CancelledException()
    : RuntimeException("The operation was cancelled.")
{
}

IllegalCastException::IllegalCastException(const std::string& className)
    : RuntimeException("An object of the class " + className + " was used where another class was needed.")
{
}

// Always throws, as its noreturn declaration requires, so callers such as Present need no value
// afterwards.
void RaiseNilObjectException(const std::string& missing) { throw NilObjectException(missing); }
