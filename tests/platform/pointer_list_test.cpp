// The renderer lists: constant-time add and remove that keep the others in
// the order they came, since that order decides what is drawn over what and
// which particle takes which random number.
#include "platform/render/pointer_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PointerList, RemovalsKeepTheOrderOfTheRest) {
    int v[8] = {};
    engine::PointerList<int> list;
    for (int& x : v) list.add(&x);
    list.add(&v[3]);  // there already: no second entry
    list.remove(&v[1]);
    list.remove(&v[6]);
    list.remove(&v[1]);  // gone already: nothing happens
    EXPECT_EQ(list.items(), (std::vector<int*>{&v[0], &v[2], &v[3], &v[4], &v[5], &v[7]}));
    list.remove(&v[0]);
    list.add(&v[1]);  // back at the end
    list.remove(&v[7]);
    EXPECT_EQ(list.items(), (std::vector<int*>{&v[2], &v[3], &v[4], &v[5], &v[1]}));
    for (int& x : v) list.remove(&x);
    EXPECT_TRUE(list.items().empty());
    list.add(&v[4]);
    EXPECT_EQ(list.items(), (std::vector<int*>{&v[4]}));
}

}  // namespace
