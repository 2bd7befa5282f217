/*
 * Accepts each wheel event unused, so Qt does not offer it to the parent.
 */
#include "ui/NewScrollView.h"

#include <QWheelEvent>

void NewScrollView::wheelEvent(QWheelEvent* event) { event->accept(); }
