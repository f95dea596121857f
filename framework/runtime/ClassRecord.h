#pragma once

#include "framework/runtime/Exceptions.h"
#include "framework/runtime/Object.h"

#include <functional>
#include <string>
#include <string_view>

// A class record: the class's name text ("Window1.Window1"), its base
// class's record and a factory that makes a new, not yet constructed object.
// Records are registered once, by name, and live until the process ends.
class ClassRecord {
public:
    using Factory = std::function<Ref<Object>()>;

    ClassRecord(std::string name, const ClassRecord* super, Factory factory);

    const std::string& name() const { return m_name; }
    const ClassRecord* super() const { return m_super; }
    const Factory& factory() const { return m_factory; }

    // True when this record is `other` or derives from it.
    bool inheritsFrom(const ClassRecord& other) const;

private:
    std::string m_name;
    const ClassRecord* m_super;
    Factory m_factory;
};

// Registers a record under its name text and returns it; registering the
// same name again returns the record registered first.
const ClassRecord& RuntimeRegisterClass(std::string name, const ClassRecord* super, ClassRecord::Factory factory);

// The record registered under that name text (exact spelling), or nullptr.
const ClassRecord* RuntimeFindClass(std::string_view name);

// A new object made by the record's factory, with the record set on it. The
// caller runs the class's constructor routine itself.
Ref<Object> RuntimeNewObject(const ClassRecord& record);

// The object typed as T. No object gives none; an object of another class
// raises IllegalCastException.
template <class T>
Ref<T> RuntimeCheckCast(const Ref<Object>& object)
{
    if (!object)
        return nullptr;
    if (auto typed = std::dynamic_pointer_cast<T>(object))
        return typed;
    throw IllegalCastException(object->classRecord().name());
}

// Convenience for classes: registers `T` once under `name` with `super` as
// its base, with a factory that makes a T by its default constructor.
template <class T>
const ClassRecord& RuntimeClassRecordFor(const char* name, const ClassRecord& super)
{
    static const ClassRecord& record
        = RuntimeRegisterClass(name, &super, []() -> Ref<Object> { return std::make_shared<T>(); });
    return record;
}
