// The "Run!" rewrite of a 10 MB property list (read whole, every element
// that names an executable rewritten, written back atomically) against
// `perl -0pi` doing the same substitution, medians of several runs; perl does
// not sync, so a second baseline adds `sync -d`. Then a 10 MB list with
// 100,000 unterminated `<string>/exes/` openers: the answer must come in
// under a second and the file must never be corrupted.
//
//   bench_rewrite <folder on the file system to measure>

#include "common/BenchSupport.h"

#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "wrapper/PropertyListRewrite.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* SelectedName = "Game.exe";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// What "Run!" does to the file, without the message and the launch.
bool rewriteFile(const std::string& path)
{
    const Ref<FolderItem> plist = FolderItem::FromPath(path);
    const Ref<TextInputStream> input = plist->OpenAsTextFile();
    std::string text = input->ReadAll();
    input->Close();
    std::optional<std::string> rewritten = RewriteExecutableElements(text, SelectedName);
    const bool matched = bool(rewritten);
    if (rewritten)
        text = std::move(*rewritten);
    const Ref<TextOutputStream> output = plist->CreateTextFile();
    output->Write(text);
    output->Close();
    return matched;
}

// A property list of about `size` bytes: keys and strings, with `elements`
// executable elements spread through it.
std::string makePlist(std::size_t size, int elements)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    const std::size_t stride = size / std::size_t(elements);
    int made = 0;
    for (int key = 0; text.size() < size; ++key) {
        text += "\t<key>Setting" + std::to_string(key) + "</key>\n\t<string>value " + std::to_string(key * 7919)
            + " of the wrapper's settings</string>\n";
        if (made < elements && text.size() >= stride * std::size_t(made)) {
            text += "\t<key>Program" + std::to_string(made) + "</key>\n\t<string>/exes/old tool " + std::to_string(made)
                + ".exe</string>\n";
            ++made;
        }
    }
    return text + "</dict>\n</plist>\n";
}

// 100,000 openers that no ".exe</string>" closes, in about 10 MB.
std::string makeUnterminated(bool closedAtTheEnd)
{
    std::string text = "<plist>\n";
    for (int i = 0; i < 100000; ++i)
        text += "<string>/exes/" + std::string(86, 'a' + i % 26) + "\n";
    if (closedAtTheEnd)
        text += "game.exe</string>\n";
    return text + "</plist>\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const int runs = bench::runsFromEnvironment(7);
    const fs::path root = fs::path(argv[1]) / ("bindloz-bench-rewrite-" + std::to_string(getpid()));
    fs::create_directories(root);
    const std::string ours = (root / "ours.plist").string();
    const std::string theirs = (root / "perl.plist").string();
    const std::string perlScript = "BEGIN { $p = $ENV{BINDLOZ_PATTERN}; $n = $ENV{BINDLOZ_NAME} } s/$p/$1$n$4/gi";
    const std::vector<std::string> perlEnvironment { std::string("BINDLOZ_PATTERN=") + ExecutableElementPattern,
        std::string("BINDLOZ_NAME=") + SelectedName };

    int status = 0;
    try {
        const std::string plist = makePlist(10 * 1000 * 1000, 100);
        std::vector<double> oursTimes, perlTimes, perlSyncTimes;
        for (int i = 0; i < runs; ++i) {
            writeFile(ours, plist);
            writeFile(theirs, plist);
            sync();
            auto start = bench::Clock::now();
            if (!rewriteFile(ours))
                throw std::runtime_error("the property list held no executable element");
            oursTimes.push_back(bench::secondsSince(start));
            perlTimes.push_back(
                bench::runProcess({ "perl", "-0pi", "-e", perlScript, theirs }, true, perlEnvironment).seconds);
            if (readFile(ours) != readFile(theirs))
                throw std::runtime_error("perl and the program rewrote the list differently");
            writeFile(theirs, plist);
            sync();
            perlSyncTimes.push_back(bench::runProcess(
                { "sh", "-c", "perl -0pi -e \"$1\" \"$2\" && sync -d \"$2\"", "sh", perlScript, theirs }, true,
                perlEnvironment)
                                        .seconds);
        }
        std::printf("rewrite: %zu bytes, 100 elements, %d runs each\n", plist.size(), runs);
        bench::printRatio("Run! rewrite of 10 MB vs perl -0pi", bench::median(oursTimes) * 1e3,
            bench::median(perlTimes) * 1e3, 1.5, "ms");
        bench::printRatio("Run! rewrite of 10 MB vs perl + sync -d", bench::median(oursTimes) * 1e3,
            bench::median(perlSyncTimes) * 1e3, 1.5, "ms");

        for (bool closed : { false, true }) {
            const std::string text = makeUnterminated(closed);
            std::vector<double> times;
            for (int i = 0; i < 3; ++i) {
                writeFile(ours, text);
                auto start = bench::Clock::now();
                const bool matched = rewriteFile(ours);
                times.push_back(bench::secondsSince(start));
                const std::string after = readFile(ours);
                // Unclosed, nothing matches and the file goes back as it was;
                // closed at the end, only the last opener's element changes.
                const std::size_t last = text.rfind("<string>/exes/");
                const bool intact = closed ? matched && after.compare(0, last, text, 0, last) == 0
                        && after.substr(last) == "<string>/exes/Game.exe</string>\n</plist>\n"
                                           : !matched && after == text;
                if (!intact)
                    throw std::runtime_error("the file with unterminated openers was corrupted");
            }
            const double seconds = bench::median(times);
            std::printf("figure: %-34s ours=%.4gms goal<1000ms %s\n",
                closed ? "100,000 openers, closed at end" : "100,000 unterminated openers", seconds * 1e3,
                seconds < 1.0 ? "ok" : "MISSED");
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_rewrite: %s\n", failure.what());
        status = 1;
    }
    fs::remove_all(root);
    return status;
}
