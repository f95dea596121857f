/*
 * Tests the runtime exception types. NilObjectException builds the user's sentence "Could not find
 * X." while missing() keeps X by itself. IOException keeps its message as given, plus an error
 * number that is 0 when none is passed. Present returns a non-empty pointer unchanged and
 * otherwise raises NilObjectException naming what was missing.
 */
#include "framework/runtime/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(Exceptions, MessagesAreSentencesForTheUser)
{
    const NilObjectException nil("the folder /tmp/Bindloz.app/Contents/Resources");
    EXPECT_STREQ(nil.what(), "Could not find the folder /tmp/Bindloz.app/Contents/Resources.");
    EXPECT_EQ(nil.missing(), "the folder /tmp/Bindloz.app/Contents/Resources");

    const IOException io("Could not write the file /tmp/info.plist: No space left on device.", 28);
    EXPECT_STREQ(io.what(), "Could not write the file /tmp/info.plist: No space left on device.");
    EXPECT_EQ(io.errorNumber(), 28);
    // With no number given, errorNumber() is 0.
    EXPECT_EQ(IOException("x").errorNumber(), 0);
}

TEST(Exceptions, PresentRaisesForNoneAndPassesAnObjectThrough)
{
    const auto value = std::make_shared<int>(7);
    EXPECT_EQ(Present(value, "the number"), value);
    try {
        Present(std::shared_ptr<int>(), "the window Window1");
        FAIL() << "no failure for a missing object";
    } catch (const NilObjectException& failure) {
        EXPECT_EQ(failure.missing(), "the window Window1");
    }
    // What RaiseNilObjectException throws can be caught as RuntimeException.
    EXPECT_THROW(RaiseNilObjectException("x"), RuntimeException);
}

} // namespace
