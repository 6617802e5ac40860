// The loader stubs' case table (StubCases.tsv) against the Linux build over the Windows API stand-in. The same table
// runs against the Windows build under Wine (windows/run-stub-cases.sh), so that both builds are held to one answer.

#include "LoaderStubTestSupport.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

namespace Tulmar::Vantor::LoaderStub {
namespace {
namespace fs = std::filesystem;

struct StubCase {
    std::string name;
    std::string stub;
    std::string variable;
    std::string registry;
    std::string programFiles;
    std::string library;
    std::string loadsFrom;
    std::map<std::string, std::string> answers;
};

std::vector<StubCase> readCases() {
    static const char* const answerNames[] = {"description", "classes",  "descriptor", "version",
                                              "initialize",  "shutdown", "autodefer"};
    std::vector<StubCase> cases;
    std::ifstream table(STUB_CASES_FILE);
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            fields.push_back(cell);
        }
        EXPECT_EQ(fields.size(), 14u) << line;
        if (fields.size() != 14) {
            continue;
        }
        StubCase c{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], {}};
        for (size_t i = 0; i < 7; ++i) {
            c.answers[answerNames[i]] = fields[7 + i];
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

class StubCaseTableTest : public CleanMachine {
protected:
    // The stub build of the case's file name.
    static const char* stubFile(const std::string& name) {
        static const std::map<std::string, const char*> builds = {{"VantorMax2014.dlr", RENDERER_STUB_2014},
                                                                  {"VantorMax2015.dlr", RENDERER_STUB_2015},
                                                                  {"VantorMaxUtils2014.dlt", UTILS_STUB_2014},
                                                                  {"VantorMaxUtils2015.dlt", UTILS_STUB_2015}};
        return builds.at(name);
    }

    // A folder of the case, holding the plug-in library (and what it needs) when `holdsLibrary`.
    fs::path prepare(const fs::path& folder, const bool holdsLibrary, const StubCase& c) {
        fs::create_directories(folder);
        if (holdsLibrary) {
            const fs::path from = c.library == "dependent" ? FAKE_DEPENDENT_INSTALL_DIR : FAKE_INSTALL_DIR;
            for (const fs::directory_entry& file : fs::directory_iterator(from)) {
                fs::copy_file(file.path(), folder / libraryFile(c, file.path()));
            }
        }
        return folder;
    }

    // The fake library is named for the stub's own library; what it needs keeps its name.
    static std::string libraryFile(const StubCase& c, const fs::path& file) {
        if (file.filename() != "VantorMax_Release-2015.dll") {
            return file.filename().string();
        }
        const std::string base = c.stub.substr(0, c.stub.find_first_of("0123456789"));
        const std::string year = c.stub.substr(base.size(), 4);
        return base + "_Release-" + year + ".dll";
    }

    // The seven answers in the table's form, and the folder of the library that answered the descriptor.
    static std::pair<std::map<std::string, std::string>, fs::path> answersOf(const LoadedStub& stub) {
        std::map<std::string, std::string> answers;
        char version[16];
        std::snprintf(version, sizeof(version), "0x%08x", unsigned(stub.version()));
        ClassDesc* const descriptor = stub.classDesc(0);
        answers["description"] = narrow(stub.description());
        answers["classes"] = std::to_string(stub.numberClasses());
        answers["descriptor"] = descriptor != nullptr ? "non-null" : "null";
        answers["version"] = version;
        answers["initialize"] = std::to_string(stub.initialize());
        answers["shutdown"] = std::to_string(stub.shutdown());
        answers["autodefer"] = std::to_string(stub.canAutoDefer());
        fs::path folder;
        HMODULE library = nullptr;
        if (descriptor != nullptr &&
            GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCWSTR>(descriptor), &library)) {
            wchar_t path[4096] = {};
            GetModuleFileNameW(library, path, 4096);
            folder = fs::path(path).parent_path();
        }
        return {answers, folder};
    }
};

TEST_F(StubCaseTableTest, EveryCaseOfTheTableHoldsOnTheStandIn) {
    const std::vector<StubCase> cases = readCases();
    ASSERT_GE(cases.size(), 10u);
    for (const StubCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetMachine();
        const fs::path root = mRoot / c.name;
        const std::string year = c.stub.substr(c.stub.find_first_of("0123456789"), 4);
        std::map<std::string, fs::path> folders;
        if (c.variable != "none") {
            folders["variable"] = prepare(root / "load path" / "with blanks", c.variable == "library", c);
            SetEnvironmentVariableW(wide("VANTOR_3DSMAX_" + year + "_LOAD_PATH").c_str(),
                                    (L"\"" + folders["variable"].wstring() + L"\" ").c_str());
        }
        if (c.registry != "none") {
            folders["registry"] = prepare(root / "registry folder", c.registry == "library", c);
            setLoadPathRegistryValue(wide(year), folders["registry"].wstring());
        }
        if (c.programFiles != "none") {
            const fs::path programFiles = root / "Program Files";
            folders["programFiles"] =
                prepare(programFiles / "Vantor" / "Vantor Renderer for 3ds Max" / year, c.programFiles == "library", c);
            WinApiStandIn_SetKnownFolderPath(FOLDERID_ProgramFilesX64, programFiles.wstring().c_str());
        }
        const LoadedStub stub(stubFile(c.stub), mRoot);
        ASSERT_TRUE(stub.isLoaded());
        const auto [answers, folder] = answersOf(stub);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(folder, c.loadsFrom == "none" ? fs::path() : fs::canonical(folders.at(c.loadsFrom)));
    }
}

} // namespace
} // namespace Tulmar::Vantor::LoaderStub
