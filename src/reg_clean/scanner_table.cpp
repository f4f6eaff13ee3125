#include "reg_clean/scanner_table.h"

#include "reg_clean/checks/base_checks.h"
#include "reg_clean/checks/extension_checks.h"

namespace zjunksweep {
namespace {

using namespace reg_clean_base;
using namespace reg_clean_ex;
using enum RegCategory;
using enum ScannerKind;
using enum ScannerViews;

// The letter case of the key paths, and the backslash that one of them lacks, reach the host and
// the stored lists.
const RegScannerDescriptor kScanners[] = {
    {kExtension, kSharedDlls, L"ScanDlls", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Drivers32\)", kEither, CheckDlls},
    {kBase, kSharedDlls, L"ScanSharedDlls", HKEY_LOCAL_MACHINE,
     LR"(Software\Microsoft\Windows\CurrentVersion\SharedDlls\)", kBoth, CheckSharedDllsValue},
    {kBase, kOpenSaveHistory, L"ScanOpenSaveMRU", HKEY_CURRENT_USER,
     LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\ComDlg32\OpenSaveMRU\)", kNative,
     CheckOpenSaveMRUKey},
    {kBase, kFileTypeHistory, L"ScanFileExts", HKEY_CURRENT_USER,
     LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts\)", kNative, CheckFileExtsKey},
    {kBase, kStartMenu, L"ScanMenuOrder", HKEY_CURRENT_USER,
     LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Start Menu2\Programs\)",
     kNative, CheckMenuOrderKey},
    {kBase, kMuiCache, L"ScanMUICache", HKEY_CURRENT_USER,
     LR"(Software\Microsoft\Windows\ShellNoRoam\MUICache\)", kNative, CheckMUICacheValue},
    {kExtension, kMuiCache, L"ScanMUICacheEx", kUserThenMachine,
     LR"(Software\Classes\Local Settings\Software\Microsoft\Windows\Shell\MuiCache)", kEither,
     CheckMUICacheEx},
    {kExtension, kHelpFiles, L"ScanSnapIns", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Microsoft\MMC\SnapIns\)", kEither, CheckSnapIns},
    {kBase, kHelpFiles, L"ScanHelp(Help)", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Microsoft\Windows\Help\)", kBoth, CheckHelpValue},
    {kBase, kHelpFiles, L"ScanHelp(Html Help)", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Microsoft\Windows\Html Help\)", kBoth, CheckHelpValue},
    {kBase, kAppPaths, L"ScanAppPath", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\)", kEither, CheckAppPathKey},
    {kExtension, kUninstallInfo, L"ScanInstallSource", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\)", kEither, CheckInstallSource},
    {kBase, kUninstallInfo, L"ScanUninstall", HKEY_LOCAL_MACHINE,
     LR"(Software\Microsoft\Windows\CurrentVersion\uninstall\)", kBoth, CheckUninstallKey},
    {kBase, kFileAssociations, L"ScanFileAssociate", HKEY_CLASSES_ROOT, L"", kEither,
     CheckFileAssociateKey},
    {kExtension, kFileAssociations, L"ScanFileExtsExAssoc", kUserThenMachine,
     LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts\)", kNative,
     CheckFileExtsExAssoc},
    {kExtension, kFileAssociations, L"ScanClassesAssoc", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Classes\)", kNative, CheckClassesAssoc},
    {kExtension, kFileAssociations, L"ScanMenuHandlerAssoc", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Classes\)", kNative, CheckMenuHandlerAssoc},
    {kExtension, kFileAssociations, L"ScanShellExAssoc", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Classes\)", kNative, CheckShellExAssoc},
    {kExtension, kFileAssociations, L"ScanVerAssoc", HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Classes\)",
     kNative, CheckVerAssoc},
    {kExtension, kFileAssociations, L"ScanClassesShellAssoc", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Classes\)", kEither, CheckClassesShellAssoc},
    {kExtension, kFileAssociations, L"ScanIconAssoc", HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Classes\)",
     kEither, CheckIconAssoc},
    {kExtension, kFileAssociations, L"ScanSystemFileAssoc", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Classes\SystemFileAssociations\)", kEither, CheckSystemFileAssoc},
    {kExtension, kComComponents, L"ScanProxyStubClsid", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Classes\Interface\)", kNative, CheckProxyStubClsid},
    {kBase, kContextMenus, L"ScanRightMenu(shellex)", HKEY_CLASSES_ROOT,
     LR"(*\shellex\ContextMenuHandlers\)", kEitherOnWow64, CheckRightMenuKey},
    {kBase, kContextMenus, L"ScanRightMenu(AllFilesystemObjects)", HKEY_CLASSES_ROOT,
     LR"(AllFilesystemObjects\shellex\ContextMenuHandlers\)", kEitherOnWow64, CheckRightMenuKey},
    {kBase, kContextMenus, L"ScanRightMenu(Directory\\Background)", HKEY_CLASSES_ROOT,
     LR"(Directory\Background\shellex\ContextMenuHandlers\)", kEitherOnWow64, CheckRightMenuKey},
    {kBase, kContextMenus, L"ScanRightMenu(Directory\\shellex)", HKEY_CLASSES_ROOT,
     LR"(Directory\shellex\ContextMenuHandlers\)", kEitherOnWow64, CheckRightMenuKey},
    {kBase, kContextMenus, L"ScanRightMenu(Drive)", HKEY_CLASSES_ROOT,
     LR"(Drive\shellex\ContextMenuHandlers\)", kEitherOnWow64, CheckRightMenuKey},
    {kBase, kContextMenus, L"ScanRightMenu(Folder)", HKEY_CLASSES_ROOT,
     LR"(Folder\ShellEx\ContextMenuHandlers\)", kEitherOnWow64, CheckRightMenuKey},
    {kBase, kFirewall, L"ScanFirewallSetting(DomainProfile)", HKEY_LOCAL_MACHINE,
     LR"(SYSTEM\CurrentControlSet\services\SharedAccess\Parameters\FirewallPolicy\)"
     LR"(DomainProfile\AuthorizedApplications\List\)",
     kNative, CheckFirewallListValue},
    {kBase, kFirewall, L"ScanFirewallSetting(FirewallRules)", HKEY_LOCAL_MACHINE,
     LR"(SYSTEM\CurrentControlSet\services\SharedAccess\Parameters\FirewallPolicy\)"
     LR"(FirewallRules\)",
     kNative, CheckFirewallRuleValue},
    {kBase, kFirewall, L"ScanFirewallSetting(StandardProfile)", HKEY_LOCAL_MACHINE,
     LR"(SYSTEM\CurrentControlSet\services\SharedAccess\Parameters\FirewallPolicy\)"
     LR"(StandardProfile\AuthorizedApplications\List\)",
     kNative, CheckFirewallListValue},
    {kBase, kSoftware, L"ScanSoftware", HKEY_CURRENT_USER, LR"(Software\)", kEither,
     CheckUserSoftwareKey},
    {kBase, kStartup, L"ScanStartupItems(HKEY_CURRENT_USER, RunOnce)", HKEY_CURRENT_USER,
     LR"(Software\Microsoft\Windows\CurrentVersion\RunOnce\)", kBoth, CheckStartupValue},
    {kBase, kStartup, L"ScanStartupItems(HKEY_CURRENT_USER, Run)", HKEY_CURRENT_USER,
     LR"(Software\Microsoft\Windows\CurrentVersion\Run\)", kBoth, CheckStartupValue},
    {kBase, kStartup, L"ScanStartupItems(HKEY_LOCAL_MACHINE, RunOnce)", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\RunOnce\)", kBoth, CheckStartupValue},
    {kBase, kStartup, L"ScanStartupItems(HKEY_LOCAL_MACHINE, Run)", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run\)", kBoth, CheckStartupValue},
    {kBase, kFonts, L"ScanFonts", HKEY_LOCAL_MACHINE,
     LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts\)", kNative, CheckFontValue},
    {kBase, kOpenCommands, L"ScanOpenApplication", HKEY_CLASSES_ROOT, L"", kNative,
     CheckOpenApplicationKey},
};

}  // namespace

std::span<const RegScannerDescriptor> GetRegScanners() { return kScanners; }

}  // namespace zjunksweep
