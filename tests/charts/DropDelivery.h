// How the chart tests hand a chart a drop: as the kit delivers one, marked dropped with the
// point in screen coordinates.
#pragma once

#include <gtest/gtest.h>

#include "charts/ChartView.h"
#include "kit/app/Delivery.h"
#include "kit/app/MessageAddress.h"
#include "kit/interface/Window.h"

namespace charts_test {

// `message` to `to` as a drop at `where` (in `chart`'s coordinates), or, not `dropped`, as a
// plain post that carries the point. Returns once it is queued.
inline void DeliverAsDrop(BWindow* window, ChartView* chart, BMessage& message, BPoint where,
	bool dropped, const kit::Address& to)
{
	ASSERT_TRUE(window->Lock());
	BPoint screen = chart->ConvertToScreen(where);
	window->Unlock();
	kit::MessageHeader& header = kit::MessagePrivate::Header(message);
	header.wasDropped = dropped;
	header.dropPoint = screen;
	ASSERT_EQ(kit::Deliver(to, message, B_INFINITE_TIMEOUT), B_OK);
}

}  // namespace charts_test
