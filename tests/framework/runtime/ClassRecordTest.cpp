/*
 * Tests the runtime class registry. Each test class gets its record from a static Lookup that
 * registers a name text and a base record, and the base records form the chain that inheritance
 * and casts walk. The tests check lookup by exact name, that registering a name a second time
 * returns the first record, and the inheritance answers along the chain. They also check that
 * objects built from a record carry that record, and that a checked cast passes only to a class in
 * the object's chain.
 */
#include "framework/runtime/ClassRecord.h"

#include <gtest/gtest.h>

namespace {

class Shape : public Object {
public:
    // The base is Object's record, so Shape's chain is Shape then Object.
    static const ClassRecord& Lookup() { return RuntimeClassRecordFor<Shape>("Tests.Shape", Object::Lookup()); }
};

class Circle : public Shape {
public:
    // The base is Shape's record, which gives the chain Circle → Shape → Object that the
    // inheritance and cast tests rely on.
    static const ClassRecord& Lookup() { return RuntimeClassRecordFor<Circle>("Tests.Circle", Shape::Lookup()); }
};

class Unrelated : public Object {
public:
    // Unrelated shares only Object with Shape and Circle, so a cast of it to Shape must fail.
    static const ClassRecord& Lookup() { return RuntimeClassRecordFor<Unrelated>("Tests.Unrelated", Object::Lookup()); }
};

TEST(ClassRecord, IsFoundByItsNameTextAndRegisteredOnce)
{
    const ClassRecord& circle = Circle::Lookup();
    EXPECT_EQ(RuntimeFindClass("Tests.Circle"), &circle);
    EXPECT_EQ(RuntimeFindClass("Object"), &Object::Lookup());
    // The name text is matched exactly as spelled.
    EXPECT_EQ(RuntimeFindClass("tests.circle"), nullptr);
    EXPECT_EQ(RuntimeFindClass("Tests.Nowhere"), nullptr);

    // A repeated name returns the record already held, and the null base and factory passed here
    // are ignored: super() is still Shape's record.
    const ClassRecord& again = RuntimeRegisterClass("Tests.Circle", nullptr, nullptr);
    EXPECT_EQ(&again, &circle);
    EXPECT_EQ(again.super(), &Shape::Lookup());
}

TEST(ClassRecord, InheritsAlongItsBaseRecords)
{
    // A record counts as inheriting from itself.
    EXPECT_TRUE(Circle::Lookup().inheritsFrom(Circle::Lookup()));
    EXPECT_TRUE(Circle::Lookup().inheritsFrom(Shape::Lookup()));
    EXPECT_TRUE(Circle::Lookup().inheritsFrom(Object::Lookup()));
    EXPECT_FALSE(Shape::Lookup().inheritsFrom(Circle::Lookup()));
    // Two chains that meet only at Object do not inherit from each other.
    EXPECT_FALSE(Circle::Lookup().inheritsFrom(Unrelated::Lookup()));
}

TEST(ClassRecord, NewObjectCarriesTheRecordItWasMadeFrom)
{
    // RuntimeNewObject builds through the record's factory and tells the new object which record
    // made it.
    const Ref<Object> object = RuntimeNewObject(Circle::Lookup());
    ASSERT_NE(object, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Circle>(object), nullptr);
    EXPECT_EQ(&object->classRecord(), &Circle::Lookup());

    const Ref<Object> plain = RuntimeNewObject(Object::Lookup());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(&plain->classRecord(), &Object::Lookup());

    // An object made directly has not been told its record.
    const auto direct = std::make_shared<Circle>();
    // make_shared skips that step, so classRecord() falls back to Object's record and no property
    // table is attached.
    EXPECT_EQ(&direct->classRecord(), &Object::Lookup());
    EXPECT_EQ(direct->propertyTable(), nullptr);
}

TEST(ClassRecord, NewObjectFailsClearlyWithoutAnObject)
{
    // A record without a factory fails with RuntimeException, while a factory that returns an
    // empty Ref fails with NilObjectException.
    const ClassRecord& noFactory = RuntimeRegisterClass("Tests.NoFactory", &Object::Lookup(), nullptr);
    EXPECT_THROW(RuntimeNewObject(noFactory), RuntimeException);

    const ClassRecord& makesNothing
        = RuntimeRegisterClass("Tests.MakesNothing", &Object::Lookup(), [] { return Ref<Object>(); });
    EXPECT_THROW(RuntimeNewObject(makesNothing), NilObjectException);
}

TEST(ClassRecord, CheckedCast)
{
    // A null reference passes the check and comes back null rather than raising.
    EXPECT_EQ(RuntimeCheckCast<Circle>(nullptr), nullptr);

    const Ref<Object> circle = RuntimeNewObject(Circle::Lookup());
    EXPECT_EQ(RuntimeCheckCast<Circle>(circle), circle);
    EXPECT_EQ(RuntimeCheckCast<Shape>(circle), circle);

    const Ref<Object> unrelated = RuntimeNewObject(Unrelated::Lookup());
    try {
        RuntimeCheckCast<Shape>(unrelated);
        FAIL() << "a cast to an unrelated class went through";
    } catch (const IllegalCastException& failure) {
        // The failure message names the object's actual class, here the text "Tests.Unrelated".
        EXPECT_NE(std::string(failure.what()).find("Tests.Unrelated"), std::string::npos) << failure.what();
    }
}

} // namespace
