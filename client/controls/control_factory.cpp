#include "controls/control_factory.h"

#include <new>

#include "controls/button_controls.h"
#include "controls/edit_controls.h"
#include "controls/foreign_controls.h"
#include "controls/list_controls.h"
#include "controls/text_controls.h"
#include "controls/url_controls.h"
#include "duilib/Core/UIDlgBuilder.h"

using namespace DuiLib;

namespace {

template <typename T>
CControlUI* Create() {
  return new (std::nothrow) T();
}

struct Entry {
  const wchar_t* name;
  CreateClass creator;
};

const Entry kControls[] = {
    {L"CTextExUI", &Create<CTextExUI>},
    {L"CListItemExUI", &CreateListItemExUI},
    {L"CListHeaderItemExUI", &Create<CListHeaderItemExUI>},
    {L"CListContainerElementExUI", &CreateListContainerElementExUI},
    {L"CClickableVLayoutUI", &Create<CClickableVLayoutUI>},
    {L"CUrlLabelUI", &Create<CUrlLabelUI>},
    {L"CUrlButtonUI", &Create<CUrlButtonUI>},
    {L"CControlImageExUI", &Create<CControlImageExUI>},
    {L"CButtonPadExUI", &Create<CButtonPadExUI>},
    {L"CSwitchContainerExUI", &Create<CSwitchContainerExUI>},
    {L"COptionExUI", &Create<COptionExUI>},
    {L"CAccountContainerElementExUI", &CreateAccountContainerElementExUI},
    {L"CLabelExUI", &Create<CLabelExUI>},
    {L"CEditSearchExUI", &Create<CEditSearchExUI>},
    {L"CPriceItemEditExUI", &Create<CPriceItemEditExUI>},
    {L"CResetValueEditUI", &Create<CResetValueEditUI>},
    {L"CSystemButtonExUI", &Create<CSystemButtonExUI>},
    {L"CButtonExUI", &Create<CButtonExUI>},
    {L"CVLayGroupExUI", &CreateVLayGroupExUI},
    {L"CLabViewExUI", &Create<CLabViewExUI>},
    {L"CHLayoutExUI", &Create<CHLayoutExUI>},
    {L"COptionExpandExUI", &Create<COptionExpandExUI>},
    {L"COptionSelExUI", &Create<COptionSelExUI>},
    {L"CCircleProgressExUI", &Create<CCircleProgressExUI>},
    {L"CUrlViewUI", &CreateUrlViewUI},
    {L"CUrlButtonExUI", &Create<CUrlButtonExUI>},
    {L"CHorizontalButtonLayoutUI", &Create<CHorizontalButtonLayoutUI>},
    {L"CVerticalLayoutButtonUI", &Create<CVerticalLayoutButtonUI>},
    {L"CUnitEditUI", &Create<CUnitEditUI>},
};

}  // namespace

void RegisterCustomControls() {
  CControlFactory* factory = CControlFactory::GetInstance();
  for (const Entry& e : kControls) factory->RegistControl(CDuiString(e.name), e.creator);
}

const std::vector<CDuiString>& CustomControlNames() {
  static const std::vector<CDuiString> names = [] {
    std::vector<CDuiString> v;
    for (const Entry& e : kControls) v.emplace_back(e.name);
    return v;
  }();
  return names;
}
