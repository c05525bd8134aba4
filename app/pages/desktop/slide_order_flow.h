#pragma once

#include <QCoroTask>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// Receives the order of the home slides after the slides editor gave back a new one.
using SlideOrderCallback = std::function<QCoro::Task<void>(QStringList slideOrder)>;

// Pushes the home slides editor with `order` on the navigator of `opener` and waits until it is
// closed. Yields the order it closed with; nothing when it closed without one, with an empty one,
// or when `opener` is on no navigator or went away meanwhile.
QCoro::Task<std::optional<QStringList>> editSlideOrder(QWidget* opener, QStringList order);

// The whole flow of a screen that keeps the slide order: runs the editor from `*order`; when it
// gave back a new order, stores it in `*order` and hands it to `*onChanged` (when set). Both belong
// to `opener` and are touched only while it lives.
QCoro::Task<> editAndKeepSlideOrder(QWidget* opener, QStringList* order, const SlideOrderCallback* onChanged);
