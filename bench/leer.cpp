// SPDX-License-Identifier: MIT
// The least a start can cost: a static program that does nothing. The start
// benchmark measures wertsieb's starts against this one's.

int main()
{
    return 0;
}
