#pragma once

#include <functional>
#include <string>

// Shows a modal message box with the text and one OK button, and returns
// when it is dismissed. The box fits the screen: a long path or name wraps,
// inside a word where it must, and a text too long for any box scrolls.
void MsgBox(const std::string& text);

// Tests replace the presenter so that no box blocks them; the previous one
// is returned. An empty presenter restores the real message box.
using MsgBoxPresenter = std::function<void(const std::string& text)>;
MsgBoxPresenter SetMsgBoxPresenter(MsgBoxPresenter presenter);
