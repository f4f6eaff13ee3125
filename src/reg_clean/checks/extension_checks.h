// The checks of the extension scanners. Each logs what it reports.
#pragma once

#include "reg_clean/checks/walk.h"

namespace zjunksweep::reg_clean_ex {

// Keys whose unnamed value names a type or a class that is gone.
KeyCheck CheckClassesAssoc;
KeyCheck CheckVerAssoc;
KeyCheck CheckShellExAssoc;
KeyCheck CheckMenuHandlerAssoc;
KeyCheck CheckProxyStubClsid;

// Keys that hold nothing of use.
KeyCheck CheckClassesShellAssoc;
KeyCheck CheckSystemFileAssoc;
KeyCheck CheckIconAssoc;
KeyCheck CheckFileExtsExAssoc;

// Values that name a missing file.
KeyCheck CheckSnapIns;
KeyCheck CheckInstallSource;
ValueCheck CheckDlls;
ValueCheck CheckMUICacheEx;

}  // namespace zjunksweep::reg_clean_ex
