#pragma once

#include "framework/runtime/Exceptions.h"

#include <exception>
#include <stdexcept>
#include <string>

// The message a user sees for a failure that escaped a handler: what failed,
// in plain words, with the file or folder it concerns.
std::string FailureMessage(const std::exception& failure);

// Shows FailureMessage with MsgBox. Used wherever the framework delivers an
// event to the program, so that no exception ever crosses Qt's event loop.
void ReportFailure(const std::exception& failure);

// Runs `deliver` and reports any failure it raises; returns false then. A
// cancellation (CancelledException: the user cancelled, or quit) ends the
// handler like any failure but is passed over without a message.
template <class F> bool DeliverEvent(F&& deliver)
{
    try {
        deliver();
        return true;
    } catch (const CancelledException&) {
    } catch (const std::exception& failure) {
        ReportFailure(failure);
    } catch (...) {
        ReportFailure(std::runtime_error("an unknown failure"));
    }
    return false;
}
