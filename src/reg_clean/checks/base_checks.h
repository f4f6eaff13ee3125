// The checks of the base scanners.
#pragma once

#include "reg_clean/checks/walk.h"

namespace zjunksweep::reg_clean_base {

// Installed software.
KeyCheck CheckUninstallKey;
KeyCheck CheckAppPathKey;
KeyCheck CheckUserSoftwareKey;
ValueCheck CheckSharedDllsValue;
ValueCheck CheckHelpValue;

// File types.
KeyCheck CheckFileAssociateKey;
KeyCheck CheckOpenApplicationKey;
KeyCheck CheckRightMenuKey;

// What the shell remembers.
KeyCheck CheckOpenSaveMRUKey;
KeyCheck CheckFileExtsKey;
KeyCheck CheckMenuOrderKey;
ValueCheck CheckMUICacheValue;

// The system's settings.
ValueCheck CheckFirewallListValue;
ValueCheck CheckFirewallRuleValue;
ValueCheck CheckFontValue;
ValueCheck CheckStartupValue;

}  // namespace zjunksweep::reg_clean_base
