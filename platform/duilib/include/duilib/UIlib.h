// The UI kit: include this one header.
#pragma once

#include "duilib/Control/UIControls.h"
#include "duilib/Core/UIContainer.h"
#include "duilib/Core/UIControl.h"
#include "duilib/Core/UIDefine.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Core/UIResource.h"
#include "duilib/Utils/DPI.h"
#include "duilib/Utils/UIDelegate.h"
#include "duilib/Utils/UIGeometry.h"
#include "duilib/Utils/UIString.h"
#include "duilib/Window/UIMenu.h"
#include "duilib/Window/UIWindow.h"
