// All standard controls and layouts.
#pragma once

#include "duilib/Control/UIButton.h"
#include "duilib/Control/UICombo.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/Control/UIFrameAnimation.h"
#include "duilib/Control/UIHotKey.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Control/UIList.h"
#include "duilib/Control/UIProgress.h"
#include "duilib/Control/UIScrollBar.h"
#include "duilib/Layout/UILayouts.h"
#include "duilib/Window/UIMenu.h"
