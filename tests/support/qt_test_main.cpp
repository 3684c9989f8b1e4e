// The main of the tests that drive real widgets: one QApplication on the
// offscreen platform (unless the environment names another, for example
// xcb under Xvfb to look at a window), then every test of the executable.
#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
