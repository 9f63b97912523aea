// The play library's texts by id from the kit's language tables; an id the tables lack shows as itself.
#pragma once

#include <string>

#include "duilib/Core/UIResource.h"

namespace playkit {

inline std::wstring PlayText(const wchar_t* id) {
  LPCTSTR text = DuiLib::CResourceManager::GetInstance()->GetText(id);
  return text ? text : id;
}

}  // namespace playkit
