// The import copy (FolderItem::CopyFileTo) of a 1 GiB file against
// `cp --reflink=auto` on the same file system, medians of several runs.
// The copy makes its data durable (fdatasync) before it names the file; a
// plain cp does not, so a second baseline adds `sync -d` on the copy, the
// same work for the disk.
//
//   bench_copy <folder on the file system to measure>
// BENCH_COPY_MIB sets the size (1024), BENCH_RUNS the number of runs (3).

#include "common/BenchSupport.h"

#include "framework/files/FolderItem.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const char* mibText = std::getenv("BENCH_COPY_MIB");
    const long mib = mibText ? std::atol(mibText) : 1024;
    const int runs = bench::runsFromEnvironment(3);
    const fs::path root = fs::path(argv[1]) / ("bindloz-bench-copy-" + std::to_string(getpid()));
    fs::create_directories(root / "source");
    const std::string source = (root / "source" / "game.exe").string();

    int status = 0;
    try {
        {
            // Blocks that differ from each other, so that nothing below can
            // take a shortcut over repeated data.
            std::string block(1 << 20, '\0');
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = char((i * 2654435761u) >> 13);
            const int fd = open(source.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
            for (long i = 0; i < mib; ++i) {
                std::memcpy(block.data(), &i, sizeof i);
                if (write(fd, block.data(), block.size()) != ssize_t(block.size()))
                    throw std::runtime_error("cannot write the source file");
            }
            fsync(fd);
            close(fd);
        }
        const std::string oursFolder = (root / "ours").string();
        const std::string cpTarget = (root / "cp" / "game.exe").string();
        fs::create_directories(oursFolder);
        fs::create_directories(root / "cp");

        std::vector<double> ours, cp, cpSync;
        for (int i = 0; i < runs; ++i) {
            sync();
            auto start = bench::Clock::now();
            FolderItem::FromPath(source)->CopyFileTo(FolderItem::FromPath(oursFolder));
            ours.push_back(bench::secondsSince(start));
            if (fs::file_size(oursFolder + "/game.exe") != std::uintmax_t(mib) << 20)
                throw std::runtime_error("the copy has the wrong size");
            fs::remove(oursFolder + "/game.exe");

            sync();
            cp.push_back(bench::runProcess({ "cp", "--reflink=auto", source, cpTarget }).seconds);
            fs::remove(cpTarget);

            sync();
            cpSync.push_back(bench::runProcess(
                { "sh", "-c", "cp --reflink=auto \"$1\" \"$2\" && sync -d \"$2\"", "sh", source, cpTarget })
                                 .seconds);
            fs::remove(cpTarget);
        }
        std::printf("import copy: %ld MiB, %d runs each, in %s\n", mib, runs, argv[1]);
        bench::printRatio("import copy vs cp --reflink=auto", bench::median(ours), bench::median(cp), 1.1, "s");
        bench::printRatio("import copy vs cp + sync -d", bench::median(ours), bench::median(cpSync), 1.1, "s");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_copy: %s\n", failure.what());
        status = 1;
    }
    fs::remove_all(root);
    return status;
}
