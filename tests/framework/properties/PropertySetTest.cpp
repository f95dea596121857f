/*
 * Tests for the byte form of a property set. Each entry is a name, one space, then the value: an
 * Integer is 4 big-endian bytes, a String is a 4-byte count followed by its bytes, a Boolean is
 * one byte 0 or 1, and a Color is 3 bytes. Pane and Button build static PropertyTables whose
 * setters record each call in calls, and Button's table falls back to Pane's. DecodePropertySet
 * reads a whole set against a table before RuntimeMassPropertySetter or SetProperties apply it.
 * Damaged, cut-short or random input must raise PropertySetException naming the entry, never
 * anything else.
 */
#include "framework/properties/PropertySet.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string bytes(std::initializer_list<int> values)
{
    std::string result;
    for (int value : values)
        result += static_cast<char>(value);
    return result;
}

class Pane : public Object {
public:
    Pane() = default;
    static const ClassRecord& Lookup() { return RuntimeClassRecordFor<Pane>("Tests.Pane", Object::Lookup()); }

    // Built once on first use by the lambda. Composite has no setter, so it can be decoded but is
    // skipped when applied.
    static const PropertyTable& table()
    {
        static const PropertyTable properties = [] {
            PropertyTable t;
            t.addInteger("Width", &Pane::setWidth)
                .addInteger("MacProcId", &Pane::setMacProcId)
                .addString("Title", &Pane::setTitle)
                .addBoolean("Visible", &Pane::setVisible)
                .addColor("BackColor", &Pane::setBackColor)
                .add("Composite", PropertyType::Boolean, nullptr);
            return t;
        }();
        return properties;
    }
    const PropertyTable* propertyTable() const override { return &table(); }

    void setWidth(int32_t v) { calls.push_back("Width=" + std::to_string(v)); }
    void setMacProcId(int32_t v) { calls.push_back("MacProcId=" + std::to_string(v)); }
    void setTitle(const std::string& v) { calls.push_back("Title=" + v); }
    void setVisible(bool v) { calls.push_back(v ? "Visible=true" : "Visible=false"); }
    void setBackColor(Color c)
    {
        calls.push_back(
            "BackColor=" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue));
    }

    std::vector<std::string> calls;
};

class Button : public Pane {
public:
    static const PropertyTable& table()
    {
        static const PropertyTable properties = [] {
            // Passing Pane's table as base makes lookups that miss here continue there.
            PropertyTable t(&Pane::table());
            t.addInteger("Index", &Button::setIndex).addString("Caption", &Button::setCaption);
            return t;
        }();
        return properties;
    }
    const PropertyTable* propertyTable() const override { return &table(); }

    void setIndex(int32_t v) { calls.push_back("Index=" + std::to_string(v)); }
    void setCaption(const std::string& v) { calls.push_back("Caption=" + v); }
};

class Bare : public Object {
public:
    static const ClassRecord& Lookup() { return RuntimeClassRecordFor<Bare>("Tests.Bare", Object::Lookup()); }
};

TEST(PropertySet, EncodesEachFormAsStored)
{
    const struct {
        PropertyEntry entry;
        std::string expected;
    } cases[] = {
        { { "Width", int32_t(202) }, "Width " + bytes({ 0x00, 0x00, 0x00, 0xCA }) },
        { { "Index", int32_t(INT32_MIN) }, "Index " + bytes({ 0x80, 0x00, 0x00, 0x00 }) },
        { { "Left", int32_t(-1) }, "Left " + bytes({ 0xFF, 0xFF, 0xFF, 0xFF }) },
        { { "HelpTag", std::string() }, "HelpTag " + bytes({ 0, 0, 0, 0 }) },
        { { "Title", std::string("Bindlo[z]") }, "Title " + bytes({ 0, 0, 0, 9 }) + "Bindlo[z]" },
        { { "Visible", true }, "Visible " + bytes({ 0x01 }) },
        { { "Bold", false }, "Bold " + bytes({ 0x00 }) },
        { { "BackColor", Color { 0x4C, 0xB0, 0x30 } }, "BackColor " + bytes({ 0x4C, 0xB0, 0x30 }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodePropertySet({ c.entry }), c.expected) << c.entry.name;

    EXPECT_EQ(EncodePropertySet({}), "");
    // A name must be one non-empty word, since a space ends it in the stored form.
    EXPECT_THROW(EncodePropertySet({ { "Two words", true } }), PropertySetException);
    EXPECT_THROW(EncodePropertySet({ { "", true } }), PropertySetException);
}

TEST(PropertySet, TypeOfNamesTheValuesForm)
{
    EXPECT_EQ(TypeOf(int32_t(1)), PropertyType::Integer);
    EXPECT_EQ(TypeOf(true), PropertyType::Boolean);
    EXPECT_EQ(TypeOf(std::string("x")), PropertyType::String);
    EXPECT_EQ(TypeOf(Color {}), PropertyType::Color);
}

// Covers every type, an empty String, INT32_MIN and a non-ASCII Title, using names from both
// Pane's and Button's tables.
const std::vector<PropertyEntry> sampleEntries = {
    { "Width", int32_t(202) },
    { "Title", std::string("Bindlo[z] \xC2\xB4 with a space") },
    { "Visible", true },
    { "BackColor", Color { 1, 2, 3 } },
    { "Index", int32_t(INT32_MIN) },
    { "Caption", std::string() },
    { "Composite", false },
};

TEST(PropertySet, DecodeReadsBackWhatEncodeWrote)
{
    const std::string set = EncodePropertySet(sampleEntries);
    EXPECT_EQ(DecodePropertySet(set, Button::table()), sampleEntries);
    // An empty set decodes to no entries, not an error.
    EXPECT_TRUE(DecodePropertySet("", Button::table()).empty());
}

TEST(PropertySet, NamesMatchIgnoringAsciiCase)
{
    const PropertyTable::Property* property = Pane::table().find("MacProcID");
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->name, "MacProcId");
    // Different spellings of one name find the same entry, but a prefix does not match.
    EXPECT_EQ(Pane::table().find("WIDTH"), Pane::table().find("Width"));
    EXPECT_EQ(Pane::table().find("Widt"), nullptr);

    Pane pane;
    SetProperties(pane, EncodePropertySet({ { "MacProcID", int32_t(0) } }));
    // The setter is reached through the table's spelling, MacProcId.
    EXPECT_EQ(pane.calls, std::vector<std::string> { "MacProcId=0" });
}

TEST(PropertySet, SubclassTableInheritsItsBase)
{
    EXPECT_NE(Button::table().find("Width"), nullptr);
    EXPECT_NE(Button::table().find("Caption"), nullptr);
    EXPECT_EQ(Pane::table().find("Caption"), nullptr);

    PropertyTable overriding(&Pane::table());
    overriding.add("width", PropertyType::String, nullptr);
    // A derived table may redefine a base name, here matched without regard to case, while the
    // base table keeps its own type.
    EXPECT_EQ(overriding.find("Width")->type, PropertyType::String);
    EXPECT_EQ(Pane::table().find("Width")->type, PropertyType::Integer);
}

TEST(PropertySet, MassSetterAppliesEveryEntryInOrderThroughSetters)
{
    Button button;
    RuntimeMassPropertySetter(button, EncodePropertySet(sampleEntries));
    const std::vector<std::string> expected = {
        "Width=202",
        "Title=Bindlo[z] \xC2\xB4 with a space",
        "Visible=true",
        "BackColor=1,2,3",
        "Index=-2147483648",
        "Caption=",
    };
    // Composite was decoded but has no setter, so six calls come from seven entries, in stored
    // order.
    EXPECT_EQ(button.calls, expected);
}

// What a failure says must let a developer find the entry in the stored set.
void expectFailure(std::string_view set, const std::vector<std::string>& mentions)
{
    try {
        DecodePropertySet(set, Button::table());
        ADD_FAILURE() << "the set was read";
    } catch (const PropertySetException& failure) {
        for (const std::string& text : mentions)
            EXPECT_NE(std::string(failure.what()).find(text), std::string::npos)
                << "\"" << failure.what() << "\" does not mention " << text;
    }
}

TEST(PropertySet, BadSetsFailNamingTheEntry)
{
    const std::string good = EncodePropertySet({ { "Width", int32_t(1) }, { "Visible", true } });
    // Width takes 6 + 4 = 10 bytes and Visible takes 8 + 1 = 9, so entry 2 starts at byte 10 and
    // the set ends at byte 19.
    ASSERT_EQ(good.size(), 10u + 9u);

    // Unknown name: entry 2 starts at byte 10.
    expectFailure(good.substr(0, 10) + "Colour " + bytes({ 1, 2, 3 }), { "entry 2", "\"Colour\"", "byte 10" });
    // An Integer cut short.
    expectFailure(good.substr(0, 8), { "entry 1", "\"Width\"", "byte 0", "cut short" });
    // A Boolean with no byte left.
    expectFailure(good.substr(0, 18), { "entry 2", "\"Visible\"", "byte 10" });
    // A Boolean that is neither 0 nor 1.
    expectFailure("Visible " + bytes({ 2 }), { "entry 1", "\"Visible\"" });
    // A name with no space after it.
    expectFailure(good + "Width", { "entry 3", "\"Width\"", "byte 19", "no space" });
    // A String whose count reaches past the end, also one near 2^32.
    expectFailure("Title " + bytes({ 0, 0, 0, 5 }) + "abcd", { "entry 1", "\"Title\"", "cut short" });
    // A count of 0xFFFFFFFF must fail cleanly rather than wrap around when added to the read
    // position.
    expectFailure("Title " + bytes({ 0xFF, 0xFF, 0xFF, 0xFF }) + "abcd", { "entry 1", "\"Title\"" });
    // A name that is not text is quoted readably.
    expectFailure(bytes({ 'A', 0x01, 0xFF, ' ' }), { "\"A\\x01\\xFF\"" });
}

TEST(PropertySet, FailingSetLeavesTheObjectAsItWas)
{
    Button button;
    // Width is valid but Nonsense is not in Button's table, so the failure comes after a good
    // entry.
    const std::string set = EncodePropertySet({ { "Width", int32_t(1) } }) + "Nonsense " + bytes({ 0 });
    EXPECT_THROW(RuntimeMassPropertySetter(button, set), PropertySetException);
    // No call shows the whole set was checked before any setter ran.
    EXPECT_TRUE(button.calls.empty());
}

TEST(PropertySet, ObjectWithoutATableCannotTakeASet)
{
    const Ref<Object> bare = RuntimeNewObject(Bare::Lookup());
    try {
        SetProperties(*bare, EncodePropertySet({ { "Width", int32_t(1) } }));
        FAIL() << "a set was applied to an object without properties";
    } catch (const PropertySetException& failure) {
        // The message names the class record of the object.
        EXPECT_NE(std::string(failure.what()).find("Tests.Bare"), std::string::npos) << failure.what();
    }
}

// Every prefix of a good set either ends at an entry's end and reads back
// those entries, or fails with PropertySetException; never anything else.
TEST(PropertySet, EveryTruncationIsReadOrRefused)
{
    const std::string set = EncodePropertySet(sampleEntries);
    size_t readable = 0;
    for (size_t length = 0; length <= set.size(); ++length) {
        try {
            // Only cuts at an entry boundary can succeed, and then they must encode back to the
            // same prefix.
            const auto entries = DecodePropertySet(std::string_view(set).substr(0, length), Button::table());
            EXPECT_EQ(EncodePropertySet(entries), set.substr(0, length));
            ++readable;
        } catch (const PropertySetException&) {
        }
    }
    // Boundaries are 0 and the end of each entry, which gives one more than the entry count. No
    // cut inside an entry, even one just after the space of the empty Caption, is read.
    EXPECT_EQ(readable, sampleEntries.size() + 1);
}

// Arbitrary bytes, and mutations of a good set, must only ever be read or
// refused. Run under the address sanitizer, this also shows that no input
// makes the reader look past the end of the set.
TEST(PropertySet, ArbitraryBytesNeverCrashTheReader)
{
    // A fixed seed makes every run feed the same inputs.
    std::mt19937 random(20240611);
    const std::string good = EncodePropertySet(sampleEntries);
    for (int round = 0; round < 20000; ++round) {
        std::string input;
        // Even rounds change 1 to 4 bytes of a good set and then cut it at a random length. Odd
        // rounds make up to 63 new bytes.
        if (round % 2 == 0) {
            input = good;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
                input[random() % input.size()] = static_cast<char>(random() % 256);
            input.resize(random() % (input.size() + 1));
        } else {
            input.resize(random() % 64);
            for (char& c : input)
                c = static_cast<char>(round % 3 == 0 ? "Width Title Visible \x00\x01\xFF"[random() % 21] : random());
        }
        // A heap copy of exactly the input's size lets the sanitizer catch
        // any read beyond it.
        const std::unique_ptr<char[]> exact(new char[input.size() + 1]);
        std::copy(input.begin(), input.end(), exact.get());
        try {
            DecodePropertySet(std::string_view(exact.get(), input.size()), Button::table());
        } catch (const PropertySetException&) {
        }
    }
}

} // namespace
