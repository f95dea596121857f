#pragma once

#include "framework/runtime/Object.h"

#include <string>
#include <string_view>

// A file type the program describes (name, extensions, Mac type and creator).
// Converting it to text registers it with the framework once; setting any
// field drops the registration; destroying the type drops it too.
class FileType : public Object {
public:
    FileType() = default;
    ~FileType() override;

    static const ClassRecord& Lookup();

    const std::string& Name() const { return m_name; }
    void setName(const std::string& name);
    // One or more extensions, separated by ";" (".exe" or ".exe;.com").
    const std::string& Extensions() const { return m_extensions; }
    void setExtensions(const std::string& extensions);
    const std::string& MacType() const { return m_macType; }
    void setMacType(const std::string& macType);
    const std::string& MacCreator() const { return m_macCreator; }
    void setMacCreator(const std::string& macCreator);

    // Registers the type unless it is registered already; yields its Name.
    std::string Operator_Convert();
    bool isRegistered() const { return m_registered; }

private:
    void dropRegistration();

    std::string m_name;
    std::string m_extensions;
    std::string m_macType;
    std::string m_macCreator;
    bool m_registered = false;
};

// True when a file type of that name is registered and `fileName` ends in
// one of its extensions (ignoring letter case).
bool FileTypeMatches(std::string_view typeName, std::string_view fileName);
// How many registrations the framework holds (for tests).
int RegisteredFileTypeCount();
