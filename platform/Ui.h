#pragma once

// The interface widgets the game builds its panels, popups and displays from. Rectangles are
// in the reference canvas of 1920 x 1080 (origin top left, y downwards); on a screen of another
// shape the reference canvas stays in the middle, and UiAnchor holds objects to its edges.
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiElement.h"
