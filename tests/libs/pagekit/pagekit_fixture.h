#pragma once

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "test_pages.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

/// Starts and ends every test with an empty navigator, container and probe log, and frees what
/// was handed to deleteLater().
class PageKitTest : public ::testing::Test
{
protected:
    void SetUp() override { clearAll(); }
    void TearDown() override { clearAll(); }

    static void clearAll()
    {
        pagekit::Navigator::instance().reset();
        pagekit::Container::instance().reset();
        flushDeletes();
        probeLog().clear();
    }
    /// Runs pending deleteLater() calls.
    static void flushDeletes()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    pagekit::Container &container() { return pagekit::Container::instance(); }
    pagekit::Navigator &navigator() { return pagekit::Navigator::instance(); }
};
