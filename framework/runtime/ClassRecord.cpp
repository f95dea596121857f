#include "framework/runtime/ClassRecord.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct ClassRegistry {
    std::mutex mutex;
    // std::less<> lets a string_view find a key without making a string.
    std::map<std::string, std::unique_ptr<ClassRecord>, std::less<>> records;
};

// Records are handed out by reference and kept in function-local statics of
// every class, some of which may be read while other statics are destroyed
// at exit. The registry is therefore never destroyed; it stays reachable
// through this pointer, so leak checkers do not count it.
ClassRegistry& registry()
{
    static ClassRegistry* const instance = new ClassRegistry;
    return *instance;
}

} // namespace

ClassRecord::ClassRecord(std::string name, const ClassRecord* super, Factory factory)
    : m_name(std::move(name))
    , m_super(super)
    , m_factory(std::move(factory))
{
}

bool ClassRecord::inheritsFrom(const ClassRecord& other) const
{
    for (const ClassRecord* record = this; record; record = record->super()) {
        if (record == &other)
            return true;
    }
    return false;
}

const ClassRecord& RuntimeRegisterClass(std::string name, const ClassRecord* super, ClassRecord::Factory factory)
{
    ClassRegistry& classes = registry();
    const std::lock_guard lock(classes.mutex);
    if (const auto it = classes.records.find(name); it != classes.records.end())
        return *it->second;
    auto record = std::make_unique<ClassRecord>(name, super, std::move(factory));
    const ClassRecord& registered = *record;
    classes.records.emplace(std::move(name), std::move(record));
    return registered;
}

const ClassRecord* RuntimeFindClass(std::string_view name)
{
    ClassRegistry& classes = registry();
    const std::lock_guard lock(classes.mutex);
    const auto it = classes.records.find(name);
    return it == classes.records.end() ? nullptr : it->second.get();
}

Ref<Object> RuntimeNewObject(const ClassRecord& record)
{
    if (!record.factory())
        throw RuntimeException("The class " + record.name() + " cannot make objects of its own.");
    Ref<Object> object = record.factory()();
    if (!object)
        RaiseNilObjectException("a new object of the class " + record.name());
    object->setClassRecord(record);
    return object;
}
