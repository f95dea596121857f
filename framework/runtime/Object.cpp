#include "framework/runtime/Object.h"

#include "framework/runtime/ClassRecord.h"

namespace {

// The root class has no constructor routine of its own; its record still
// makes plain objects so that every record can make something.
class PlainObject final : public Object { };

} // namespace

Object::~Object() = default;

const ClassRecord& Object::Lookup()
{
    static const ClassRecord& record
        = RuntimeRegisterClass("Object", nullptr, []() -> Ref<Object> { return std::make_shared<PlainObject>(); });
    return record;
}

const ClassRecord& Object::classRecord() const { return m_classRecord ? *m_classRecord : Object::Lookup(); }

const PropertyTable* Object::propertyTable() const { return nullptr; }
