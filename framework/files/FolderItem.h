#pragma once

#include "framework/runtime/Object.h"
#include "framework/text/TextList.h"

#include <cstdint>
#include <string>
#include <vector>

class Picture;
class TextInputStream;
class TextOutputStream;

// An entry of the file system, named by an absolute path. It may stand for
// an entry that does not exist (yet). Every operation keeps to the item's own
// folder: names are single entry names, never paths; nothing is replaced,
// and nothing partial becomes visible.
//
// Failures of copy, move, rename, delete and launch raise IOException with a
// message that names the file and the reason. Operations that yield an
// object (a child, a stream, a picture) yield none when there is nothing to
// give, and leave it to the caller to say what was missing.
class FolderItem : public Object {
    struct NormalPath {
        explicit NormalPath() = default;
    };

public:
    explicit FolderItem(std::string absolutePath);
    // For the folder's own use: a path known to be normal already.
    FolderItem(NormalPath, std::string normalPath);
    static Ref<FolderItem> FromPath(std::string absolutePath);

    // The absolute path; empty for an item made by Child() from a name that
    // can never exist, so that nothing working on paths reaches any entry.
    const std::string& NativePath() const { return m_path; }

    // The folder that holds the item; none for the root.
    Ref<FolderItem> Parent() const;

    // The entry `name` directly inside this folder, whether it exists or not.
    // None when this item is not an existing folder. A name that is empty,
    // ".", "..", or holds "/" or NUL yields an item that can never exist:
    // Exists() is false and every operation on it fails and changes nothing.
    Ref<FolderItem> Child(const std::string& name) const;

    // The entry's name as it stands on disk.
    std::string Name() const;
    // Renames the entry within its folder; never replaces an existing entry.
    // A name the file system refuses (or that is taken) leaves the entry as
    // it was and raises IOException; Name() then reports the name on disk.
    void setName(const std::string& newName);

    bool Exists() const;
    bool Directory() const;

    // The number of entries of the folder. Reads the folder once and keeps
    // that snapshot, in the order the file system yields it, for Item().
    // Raises IOException when the folder cannot be read.
    int32_t Count();
    // The i-th entry (from 1) of the snapshot taken by Count(); none when i
    // is out of range. Takes a snapshot first if Count() was never called.
    Ref<FolderItem> Item(int32_t index);

    // Copies this regular file into `destination`: a folder (the copy keeps
    // this name) or a file item (the copy takes that name). Never replaces;
    // a failed copy leaves nothing behind. Raises IOException on failure.
    // The copy runs on a worker thread and the call returns when it is done;
    // meanwhile the installed waiter (FileCopy.h) keeps the event loop going
    // and shows its progress. A copy that is cancelled ("Cancel", or Quit)
    // leaves nothing behind, gives its space back and raises
    // CancelledException.
    void CopyFileTo(const Ref<FolderItem>& destination);

    // Moves this entry into the folder, keeping its name; never replaces.
    // Across file systems it copies (as CopyFileTo, cancel included: the
    // source then stays), then removes the source once the copy is complete.
    // Raises IOException on failure.
    void MoveFileTo(const Ref<FolderItem>& destinationFolder);

    // Removes a file or symbolic link (never its target), or an empty
    // folder; never recursive. An entry that does not exist: nothing.
    // Raises IOException when the entry stays (a folder with contents, no
    // permission).
    void Delete();

    // Opens the item: a "*.app" bundle folder starts its executable, detached;
    // anything else goes to the desktop's opener. Raises IOException when
    // nothing could be started.
    void Launch(bool activate);

    // A stream over the file's bytes, or none when it cannot be opened.
    Ref<TextInputStream> OpenAsTextFile();
    // A stream whose Close() replaces the file atomically; none when the
    // target exists and is not a writable regular file, or its folder is
    // missing.
    Ref<TextOutputStream> CreateTextFile();
    // The file's picture, or none when it is missing or not a picture.
    // (Defined with the window half of the framework.)
    Ref<Picture> OpenAsPicture();

private:
    void takeSnapshot();
    std::string messageName() const;

    // Empty for an item whose name can never exist (see Child()); such an
    // item keeps its folder and the name it was asked for, for messages.
    std::string m_path;
    std::string m_invalidFolder;
    std::string m_invalidName;
    TextList m_snapshot;
    bool m_haveSnapshot = false;
};

// The entry "Resources" in the parent of the executable's folder, or none
// when the executable's path has no such parents.
Ref<FolderItem> GetApplicationBundleResources();
