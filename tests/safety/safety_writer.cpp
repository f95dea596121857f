// Performs one write of the program through the framework, so that the
// safety tests can kill it at any moment and look at what is left:
//
//   safety_writer write <file> <bytes> <seed>   CreateTextFile, Write, Close
//   safety_writer copy <file> <folder>          CopyFileTo
//   safety_writer move <file> <folder>          MoveFileTo
//
// Exit status: 0 done, 3 the framework reported a failure (printed), 4 no
// output stream could be made, 2 wrong arguments.

#include "Content.h"

#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "framework/runtime/Exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s write <file> <bytes> <seed> | copy|move <file> <folder>\n", argv[0]);
        return 2;
    }
    const std::string operation = argv[1];
    try {
        auto item = FolderItem::FromPath(argv[2]);
        if (operation == "write" && argc == 5) {
            const std::string content
                = MakeContent(std::strtoull(argv[3], nullptr, 10), std::strtoull(argv[4], nullptr, 10));
            auto stream = item->CreateTextFile();
            if (!stream) {
                std::fprintf(stderr, "no output stream for %s\n", argv[2]);
                return 4;
            }
            stream->Write(content);
            stream->Close();
        } else if (operation == "copy") {
            item->CopyFileTo(FolderItem::FromPath(argv[3]));
        } else if (operation == "move") {
            item->MoveFileTo(FolderItem::FromPath(argv[3]));
        } else {
            std::fprintf(stderr, "unknown operation %s\n", operation.c_str());
            return 2;
        }
    } catch (const RuntimeException& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 3;
    }
    return 0;
}
