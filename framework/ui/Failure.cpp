#include "framework/ui/Failure.h"

#include "framework/ui/MsgBox.h"

#include <cctype>
#include <new>

std::string FailureMessage(const std::exception& failure)
{
    // The framework's own failures carry a sentence written for the user
    // that names the file or folder concerned; others get a plain wording.
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return "The program ran out of memory.";

    std::string message = failure.what() ? failure.what() : "";
    const auto first = message.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "Something went wrong, and the last action could not be completed.";
    message.erase(0, first);
    message.erase(message.find_last_not_of(" \t\r\n") + 1);

    // Make it read as a sentence: a capital first letter and a full stop.
    if (std::islower(static_cast<unsigned char>(message.front())))
        message.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(message.front())));
    const char last = message.back();
    if (last != '.' && last != '!' && last != '?')
        message += '.';
    return message;
}

void ReportFailure(const std::exception& failure)
{
    // Showing the message must not raise in turn: the caller is the place
    // where the framework promises that no failure goes further.
    try {
        MsgBox(FailureMessage(failure));
    } catch (...) {
    }
}
