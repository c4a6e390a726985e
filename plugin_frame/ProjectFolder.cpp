#include "plugin_frame/ProjectFolder.h"

#include "FileUtils.h"
#include "IDFile.h"
#include "InterfacePtr.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "plugin_frame/OptionKeys.h"
#include "document_helpers/ServerFileNames.h"

bool IsAbsoluteProjectFolder(const PMString& folder) {
  const std::string path = IDFile(folder).GetSysPath();
  return !path.empty() && path[0] == '/';
}

PMString ServerCacheFolder(const PMString& projectFolder, const PMString& serverHost) {
  if (!IsAbsoluteProjectFolder(projectFolder) || !downloads::IsSafePathComponent(serverHost)) return PMString();
  IDFile folder(projectFolder);
  FileUtils::AppendPath(&folder, serverHost);
  PMString path = FileUtils::SysFileToPMString(folder);
  path.SetTranslatable(kFalse);
  return path;
}

PMString SessionServerCacheFolder() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (!facade) return PMString();
  return ServerCacheFolder(facade->GetValue(PMString(kProjectFolderOptionKey)),
                           facade->GetValue(PMString(kServerHostOptionKey)));
}
