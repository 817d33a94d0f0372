// The registry through Win32: the simulator's folder in the 32-bit view, texts in the logic's code page.
#include "platform/win/win_registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win_env.h"

namespace fw::platform {
namespace {

const char* const kSimKey = "Software\\Microsoft\\DirectPlay\\Applications\\Flight Simulator 2002";

// The simulator's installer is a 32-bit program: what it wrote lives in the 32-bit view. The test
// script writes the value there the way it would ("reg add ... /reg:32") and names it in
// FLW_TEST_FS2002_PATH.
TEST(WinRegistryTest, ReadsTheSimulatorFolderFromTheThirtyTwoBitView) {
    const std::string expected = test::WinEnv(L"FLW_TEST_FS2002_PATH");
    if (expected.empty()) GTEST_SKIP() << "FLW_TEST_FS2002_PATH names no value written by the test script";
    WinRegistry reg;
    EXPECT_EQ(reg.readText(RegistryRoot::LocalMachine, kSimKey, "Path"), expected);
    EXPECT_EQ(reg.readText(RegistryRoot::LocalMachine, kSimKey, "path"), expected);  // names ignore case
    // The 64-bit view does not hold it: reading that view would end in "Can't locate FS2002".
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, win::Wide(kSimKey).c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key),
              ERROR_SUCCESS);
}

// A key of our own below the current user, written with the Win32 calls a writer would use.
class WinRegistryValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = L"Software\\Flightwire Tests\\" + std::to_wstring(GetCurrentProcessId());
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Flightwire Tests");
    }
    void put(const wchar_t* name, DWORD type, const void* data, std::size_t bytes) {
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(bytes)),
                  ERROR_SUCCESS);
    }
    void putText(const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
        put(name, type, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    std::optional<std::string> read(const std::string& name) const {
        return WinRegistry().readText(RegistryRoot::CurrentUser, win::Narrow(path), name);
    }
    std::wstring path;
    HKEY key = nullptr;
};

TEST_F(WinRegistryValuesTest, TextsComeBackInTheLogicsCodePage) {
    putText(L"Path", L"D:\\Jeux\\FS2002 \u00c9dition \u20ac");
    EXPECT_EQ(read("Path"),
              "D:\\Jeux\\FS2002 \xC9"
              "dition \x80");
    // A character the code page lacks cannot name a folder the logic could open.
    putText(L"Greek", L"C:\\\u03a9mega");
    EXPECT_EQ(read("Greek"), "C:\\?mega");
    // Stored without its terminating NUL by a careless writer.
    const std::wstring bare = L"C:\\Bare";
    put(L"Bare", REG_SZ, bare.data(), bare.size() * sizeof(wchar_t));
    EXPECT_EQ(read("Bare"), "C:\\Bare");
    putText(L"", L"the default value");
    EXPECT_EQ(read(""), "the default value");
}

TEST_F(WinRegistryValuesTest, ExpandsEnvironmentReferencesAndReadsOnlyTexts) {
    putText(L"Expand", L"%SystemRoot%\\FS2002", REG_EXPAND_SZ);
    const std::string root = test::WinEnv(L"SystemRoot");
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(read("Expand"), root + "\\FS2002");
    const DWORD number = 7;
    put(L"Number", REG_DWORD, &number, sizeof(number));
    EXPECT_FALSE(read("Number").has_value());
    EXPECT_FALSE(read("Missing").has_value());
    EXPECT_FALSE(WinRegistry().readText(RegistryRoot::CurrentUser, "Software\\No Such Key\\Here", "Path").has_value());
}

}  // namespace
}  // namespace fw::platform
