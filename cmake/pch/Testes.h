// What every test program includes: Qt Widgets (the tests run a QApplication) and GoogleTest.
#pragma once

#include "QtWidgets.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
