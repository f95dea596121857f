#pragma once

#include <memory>
#include <string>

class ClassRecord;
class PropertyTable;

// Objects are shared and counted through std::shared_ptr; a Ref is a counted
// reference, a WeakRef one that does not keep its object alive.
template <class T>
using Ref = std::shared_ptr<T>;
template <class T>
using WeakRef = std::weak_ptr<T>;

// The root of every framework and program class. An object knows its class
// record (set when it is made through RuntimeNewObject; the record "Object"
// for an object made otherwise) and, for the mass property setter, its
// property table.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static const ClassRecord& Lookup();

    // The record the object was made from; RuntimeNewObject sets it.
    const ClassRecord& classRecord() const;
    void setClassRecord(const ClassRecord& record) { m_classRecord = &record; }

    // The table of properties that a design-time property set may name.
    // Classes that take property sets override it; the table of a subclass
    // inherits its base's entries.
    virtual const PropertyTable* propertyTable() const;

protected:
    Object() = default;

private:
    const ClassRecord* m_classRecord = nullptr;
};
