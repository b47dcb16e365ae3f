#!/usr/bin/env python3
"""Writes a crowded project from the example project: many copies of one of
its robots, or many box obstacles, in a square grid a given distance apart
(closer than a robot is wide makes them start overlapping).

  crowded_world.py TEMPLATE.vandu OUTPUT.vandu --robots N [--spacing S] [--robot NAME]
  crowded_world.py TEMPLATE.vandu OUTPUT.vandu --obstacles N [--spacing S] [--type box,sphere,static]

The grid's corner lies at --at X,Z (the obstacles' at --obstacles-at when
given); robots start at height 5, obstacles at 0. The example terrain is
flat at height 0 around the maze, from about 2600,1800 on.
"""
import argparse
import math
import os
import re
import sys


def block(text, tag):
    """The first element TAG of text with its indentation, or None."""
    match = re.search(r"( *)<%s>.*?</%s>\n" % (tag, tag), text, re.S)
    return match.group(0) if match else None


def robot_block(text, name):
    for match in re.finditer(r"( *)<robot>.*?</robot>\n", text, re.S):
        if name is None or "<name>%s</name>" % name in match.group(0):
            return match.group(0)
    return None


def with_position(element, x, y, z):
    return re.sub(r"<position>\s*<x>[^<]*</x>\s*<y>[^<]*</y>\s*<z>[^<]*</z>",
                  lambda m: m.group(0)[:m.group(0).index("<x>")] +
                  "<x>%g</x>\n        <y>%g</y>\n        <z>%g</z>" % (x, y, z),
                  element, count=1)


def grid(count, spacing, corner):
    side = max(1, math.ceil(math.sqrt(count)))
    for index in range(count):
        yield corner[0] + (index % side) * spacing, corner[1] + (index // side) * spacing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("template")
    parser.add_argument("output")
    parser.add_argument("--robots", type=int, default=0)
    parser.add_argument("--obstacles", type=int, default=0)
    parser.add_argument("--spacing", type=float, default=9.0)
    parser.add_argument("--robot", default="Bumper car")
    parser.add_argument("--type", default="box",
                        help="the obstacles' types, in turn: box, sphere, static or a list")
    parser.add_argument("--at", default="2000,1000")
    parser.add_argument("--obstacles-at", default=None,
                        help="the obstacles' corner when it is not --at")
    parser.add_argument("--obstacle-spacing", type=float, default=None)
    args = parser.parse_args()
    corner = tuple(float(v) for v in args.at.split(","))

    with open(args.template, encoding="utf-8") as source:
        text = source.read()
    # Files named relative to the template's folder stay where they are.
    folder = os.path.dirname(os.path.abspath(args.template))
    text = re.sub(r'(<(?:file|mesh) type="extern">)([^<]*)(<)',
                  lambda m: m.group(1) + os.path.join(folder, m.group(2)) + m.group(3), text)
    robot = robot_block(text, args.robot)
    kinds = []
    for kind in args.type.split(","):
        for match in re.finditer(r"( *)<obstacle>.*?</obstacle>\n", text, re.S):
            if "<type>%s</type>" % kind in match.group(0):
                kinds.append(match.group(0))
                break
        else:
            sys.exit("crowded_world.py: the template has no %s obstacle" % kind)
    if robot is None:
        sys.exit("crowded_world.py: the template has no robot %r" % args.robot)

    robots = []
    for index, (x, z) in enumerate(grid(args.robots, args.spacing, corner)):
        copy = re.sub(r"<name>[^<]*</name>", "<name>R%d</name>" % (index + 1), robot, count=1)
        robots.append(with_position(copy, x, 5, z))
    obstacles = []
    obstacle_corner = corner if args.obstacles_at is None else tuple(
        float(v) for v in args.obstacles_at.split(","))
    obstacle_spacing = args.spacing if args.obstacle_spacing is None else args.obstacle_spacing
    for index, (x, z) in enumerate(grid(args.obstacles, obstacle_spacing, obstacle_corner)):
        copy = re.sub(r"<name>[^<]*</name>", "<name>%d</name>" % (900000000 + index),
                      kinds[index % len(kinds)], count=1)
        obstacles.append(with_position(copy, x, 0, z))

    text = re.sub(r"<robots>.*</robots>", "<robots>\n" + "".join(robots) + "  </robots>",
                  text, count=1, flags=re.S)
    text = re.sub(r"<obstacles>.*</obstacles>",
                  "<obstacles>\n" + "".join(obstacles) + "  </obstacles>",
                  text, count=1, flags=re.S)
    with open(args.output, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
