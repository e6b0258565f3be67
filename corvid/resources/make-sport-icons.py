#!/usr/bin/env python3
"""Draws the sport icons of the sport pages into res/ and writes sports.qrc,
which lists them under ":/res/". Each icon is as wide as the unit shows it
and 43 rows high, black on transparent, with set pixels in its first and
last column so that a unit that stores icons cut to their set columns keeps
the width. Run it after changing the list; the results are committed.

Every icon is a pictogram of its sport put together from a few pieces: a
stick figure posed by the angles of its limbs, the things of the sport
(bicycle, horse, skis, racket, ball, water ...) and the ground it stands
on, which runs across the whole width. The unit shows one bit per pixel,
so a pixel is either ink or clear: what the pages show is what the unit
gets."""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_images", os.path.join(HERE, "make-images.py"))
_images = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_images)
segment, circle, arc, polygon, union = _images.segment, _images.circle, _images.arc, _images.polygon, _images.union

HEIGHT = 43
# Name and width on the unit, in the chooser's order.
ICONS = [
    ("running", 25), ("cycling", 38), ("swimming", 54), ("other", 18), ("archery", 29),
    ("badminton", 31), ("baseball", 31), ("basketball", 23), ("biathlon", 56), ("bmx", 36),
    ("canoeing", 51), ("climbing", 26), ("discus", 20), ("downhillskiing", 50), ("fightsport", 41),
    ("figureskating", 27), ("flexing", 27), ("football", 30), ("freestyleskiing", 52), ("golf", 28),
    ("gymnastics", 36), ("highjumping", 37), ("icehockey", 38), ("inlineskating", 27), ("mtb", 38),
    ("nordicwalking", 33), ("polevaulting", 44), ("riding", 33), ("shooting", 29), ("skating", 43),
    ("skiing", 56), ("skijump", 57), ("snowboarding", 39), ("sprint", 30), ("squash", 41),
    ("tennis", 32), ("trekking", 21), ("volleyball", 25), ("waterskiing", 34), ("weightlifting", 27),
    ("floorball", 61), ("riding1", 61), ("riding2", 33), ("trotting", 61), ("walking", 23),
    ("yoga", 29),
]

INK = (0, 0, 0, 255)
CLEAR = (0, 0, 0, 0)

# The row the ground line takes; a standing figure's feet end just above it.
GROUND = 40
FEET = GROUND - 0.6
# Strokes: limbs, torso and the things held.
LIMB = 2.6
TORSO = 3.4
THIN = 1.6


# --- Shapes the drawing module does not have -------------------------------

def ellipse(cx, cy, a, b, tilt=0.0):
    """A filled ellipse with half axes a and b, turned by tilt degrees
    (clockwise on screen). The distance is only near the edge exact, which
    is all a one-bit picture needs."""
    c, s = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))
    m = min(a, b)

    def d(x, y):
        u, v = (x - cx) * c + (y - cy) * s, -(x - cx) * s + (y - cy) * c
        return (math.hypot(u / a, v / b) - 1.0) * m
    r = max(a, b)
    return d, (cx - r, cy - r, cx + r, cy + r)


def outline(shape, w):
    f, box = shape
    return (lambda x, y: abs(f(x, y)) - w / 2.0), (box[0] - w, box[1] - w, box[2] + w, box[3] + w)


def ring(cx, cy, r, w):
    return outline(circle(cx, cy, r), w)


def line(points, w):
    return union(*(segment(x0, y0, x1, y1, w) for (x0, y0), (x1, y1) in zip(points, points[1:])))


def at(p, angle, length, facing=1):
    """The point length away from p in the direction angle: degrees from
    straight down, 90 forward (the way the figure faces), 180 up."""
    a = math.radians(angle)
    return (p[0] + facing * length * math.sin(a), p[1] + length * math.cos(a))


# --- The pieces ----------------------------------------------------------------

class Figure:
    """A stick figure. hip is where the legs meet; lean tilts the torso
    forward from upright (degrees); legs and arms are pairs of absolute
    angles (upper part, lower part) in at()'s measure; facing 1 looks right,
    -1 left; s scales the whole figure. The joints stay readable for the
    things the figure holds or stands on."""

    def __init__(self, hip, lean=0.0, legs=((10, -10), (-10, 0)), arms=((20, 40), (-20, 10)),
                 facing=1, s=1.0, nod=0.0):
        self.facing = facing
        self.hip = hip
        up = 180 - lean
        self.neck = at(hip, up, 10 * s, facing)
        self.shoulder = at(hip, up, 9.2 * s, facing)
        self.head = at(self.neck, up + nod, 4.1 * s, facing)
        self.head_r = 3.3 * s
        self.knees, self.feet = [], []
        for thigh, shin in legs:
            knee = at(hip, thigh, 8 * s, facing)
            self.knees.append(knee)
            self.feet.append(at(knee, shin, 8 * s, facing))
        self.elbows, self.hands = [], []
        for upper, lower in arms:
            elbow = at(self.shoulder, upper, 5.6 * s, facing)
            self.elbows.append(elbow)
            self.hands.append(at(elbow, lower, 5.6 * s, facing))
        self.s = s

    def shapes(self):
        w = LIMB * min(1.0, self.s)
        parts = [segment(self.hip[0], self.hip[1], self.neck[0], self.neck[1], TORSO * min(1.0, self.s)),
                 circle(self.head[0], self.head[1], self.head_r)]
        for knee, foot in zip(self.knees, self.feet):
            parts.append(line([self.hip, knee, foot], w))
        for elbow, hand in zip(self.elbows, self.hands):
            parts.append(line([self.shoulder, elbow, hand], w))
        return parts


def lowest_foot(f):
    return max(f.feet, key=lambda p: p[1])


def placed(joint, target, *pose, **kw):
    """The figure Figure(hip, *pose, **kw) moved so that the point joint()
    picks from it lands on target."""
    probe = Figure((0.0, 0.0), *pose, **kw)
    jx, jy = joint(probe)
    return Figure((target[0] - jx, target[1] - jy), *pose, **kw)


def standing(x, legs, lean=0.0, lift=0.0, **kw):
    """A figure with its hip above x and its lower foot on the ground, or
    lift pixels above it (on skates, or off the ground)."""
    return placed(lambda f: (f.hip[0], lowest_foot(f)[1]), (x, FEET - lift), lean, legs, **kw)


def ground(width, y=GROUND):
    return segment(-2, y + 0.5, width + 2, y + 0.5, 1.0)


def slope(width, y0, y1):
    """Ground falling (or rising) from y0 at the left edge to y1 at the right."""
    return segment(-2, y0 - 2 * (y1 - y0) / width, width + 2, y1 + 2 * (y1 - y0) / width, 1.6)


def water(width, y, amp=1.2, period=8.0, w=1.4):
    pts = [(x * 0.5, y + amp * math.sin(x * 0.5 * 2 * math.pi / period)) for x in range(-4, int(width * 2) + 6)]
    return line(pts, w)


def ball(cx, cy, r):
    # Centred on a pixel, a small disc comes out round rather than square.
    return circle(math.floor(cx) + 0.5, math.floor(cy) + 0.5, r)


def racket(hand, angle, shaft, a, b, facing=1, w=THIN):
    """A racket held at hand, pointing along angle: a shaft, then an oval
    frame with half axes a (along the racket) and b."""
    neck = at(hand, angle, shaft, facing)
    centre = at(hand, angle, shaft + a, facing)
    tilt = math.degrees(math.atan2(centre[1] - hand[1], centre[0] - hand[0]))
    return [segment(hand[0], hand[1], neck[0], neck[1], w), outline(ellipse(centre[0], centre[1], a, b, tilt), w)]


def ski(x0, x1, y, w=1.6, tip=2.0, facing=1):
    """A ski along y from x0 to x1, its tip turned up at the front."""
    front, back = (x1, x0) if facing > 0 else (x0, x1)
    return [segment(back, y, front - facing * tip, y, w),
            segment(front - facing * tip, y, front, y - tip, w)]


def tilted_ski(p, q, tip=2.0, w=1.6):
    """A ski from p (tail) to q (front) with its tip turned up."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    bend = (q[0] - ux * tip, q[1] - uy * tip)
    # Up from the ski, on the side away from the ground.
    tipx, tipy = bend[0] + ux * tip * 0.7 + uy * tip, bend[1] + uy * tip * 0.7 - ux * tip
    if ux < 0:
        tipx, tipy = bend[0] + ux * tip * 0.7 - uy * tip, bend[1] + uy * tip * 0.7 + ux * tip
    return [segment(p[0], p[1], bend[0], bend[1], w), segment(bend[0], bend[1], tipx, tipy, w)]


def skate(foot, front):
    """An ice skate's blade under a foot, reaching front pixels ahead."""
    return [segment(foot[0], foot[1], foot[0], foot[1] + 2.0, 1.2),
            segment(foot[0] - 4.5, foot[1] + 2.2, foot[0] + front, foot[1] + 2.2, 1.2)]


def stick(p, q, w=THIN):
    return segment(p[0], p[1], q[0], q[1], w)


def bicycle(rear, front, r, w=1.6, knobby=False):
    """A bicycle with its wheels' hubs at rear and front; returns the shapes
    and the seat, bar and crank points."""
    (rx, ry), (fx, fy) = rear, front
    span = fx - rx
    crank = (rx + span * 0.42, ry + r * 0.12)
    seat = (rx + span * 0.30, ry - r * 1.05)
    head = (rx + span * 0.86, ry - r * 0.95)
    bar = (rx + span * 0.82, ry - r * 1.3)
    parts = [ring(rx, ry, r, 2.6 if knobby else w), ring(fx, fy, r, 2.6 if knobby else w),
             line([rear, crank, seat, rear], w), line([crank, head], w), line([seat, head], w),
             line([front, head, bar], w),
             segment(seat[0] - 1.8, seat[1] - 0.6, seat[0] + 1.4, seat[1] - 0.6, 1.6)]
    return parts, seat, bar, crank


def rider(seat, bar, crank, lean=50.0, s=1.0, facing=1):
    """A figure on a saddle: the hip on the seat, hands on the bar, one foot
    down at the crank and the other up ahead of it."""
    hip = (seat[0], seat[1] - 1.2)
    f = Figure(hip, lean, ((70, -10), (60, 20)), ((90, 90), (90, 90)), facing=facing, s=s)
    # The hands reach the bar and the feet the pedals whatever the lean.
    shoulder = f.shoulder
    elbow = ((shoulder[0] + bar[0]) / 2.0, (shoulder[1] + bar[1]) / 2.0 + 1.0)
    f.elbows, f.hands = [elbow], [bar]
    pedal_low = (crank[0] + 2.0 * facing, crank[1] + 2.5)
    pedal_high = (crank[0] - 1.5 * facing, crank[1] - 2.5)
    f.knees = [_knee(hip, pedal_low, 8 * s, facing), _knee(hip, pedal_high, 8 * s, facing)]
    f.feet = [pedal_low, pedal_high]
    return f


def _knee(hip, foot, thigh, facing):
    """The knee of a leg from hip to foot, bent forward."""
    mx, my = (hip[0] + foot[0]) / 2.0, (hip[1] + foot[1]) / 2.0
    half = math.hypot(foot[0] - hip[0], foot[1] - hip[1]) / 2.0
    if half >= thigh:
        return (mx, my)
    out = math.sqrt(thigh * thigh - half * half)
    dx, dy = (foot[0] - hip[0]) / (2 * half), (foot[1] - hip[1]) / (2 * half)
    # Perpendicular, towards the front and up.
    px, py = dy, -dx
    if px * facing < 0:
        px, py = -px, -py
    return (mx + px * out, my + py * out)


def horse(x, length, gait="walk", facing=1, y=FEET, lift=0.0):
    """A horse standing on (or, with lift, above) the ground, x its rump;
    returns the shapes and the saddle point."""
    h = length
    body_y = y - 0.62 * h - lift
    rump = (x + facing * 0.12 * h, body_y)
    chest = (x + facing * 0.78 * h, body_y)
    bx = (rump[0] + chest[0]) / 2.0
    parts = [ellipse(bx, body_y, 0.5 * h, 0.17 * h)]
    withers = (x + facing * 0.82 * h, body_y - 0.06 * h)
    poll = (x + facing * 1.04 * h, body_y - 0.42 * h)
    parts.append(segment(withers[0], withers[1], poll[0], poll[1], 0.2 * h))
    muzzle = (x + facing * 1.22 * h, body_y - 0.22 * h)
    parts.append(segment(poll[0], poll[1], muzzle[0], muzzle[1], 0.13 * h))
    # An ear.
    parts.append(segment(poll[0], poll[1], poll[0] - facing * 0.02 * h, poll[1] - 0.12 * h, 0.07 * h))
    # Tail.
    parts.append(line([(rump[0] - facing * 0.05 * h, body_y - 0.08 * h), (x - facing * 0.14 * h, body_y + 0.1 * h),
                       (x - facing * 0.12 * h, body_y + 0.32 * h)], 0.08 * h))
    leg = 0.62 * h * 0.95
    w = max(1.8, 0.08 * h)
    hips = [(rump[0] + facing * 0.06 * h, body_y + 0.1 * h), (chest[0] - facing * 0.02 * h, body_y + 0.1 * h)]
    # Per hip, two legs, each (upper, lower) in at()'s measure.
    if gait == "walk":
        swings = [((8, -4), (-12, 2)), ((-6, 6), (20, 4))]
    elif gait == "gallop":
        swings = [((-45, -65), (-30, -50)), ((70, 40), (55, 25))]
    elif gait == "jump":
        swings = [((-55, -75), (-45, -65)), ((110, 10), (120, 25))]
    else:  # trot
        swings = [((-25, -10), (15, 0)), ((25, 10), (-15, 0))]
    for (hx, hy), pair in zip(hips, swings):
        for upper, lower in pair:
            knee = at((hx, hy), upper, leg * 0.5, facing)
            parts.append(line([(hx, hy), knee, at(knee, lower, leg * 0.5, facing)], w))
    saddle = (x + facing * 0.62 * h, body_y - 0.17 * h)
    return parts, saddle


def on_horse(saddle, lean=10.0, arms=((60, 80),), s=0.9, facing=1, crouch=False):
    legs = ((60, -5),) if not crouch else ((80, -30),)
    hip = (saddle[0], saddle[1] - (3.5 if crouch else 1.0))
    return Figure(hip, lean, legs, arms, facing=facing, s=s)


# --- The sports -----------------------------------------------------------------

def running(w):
    f = standing(w / 2.0 - 1, ((45, -20), (-30, -75)), lean=12, arms=((-50, -110), (45, 140)))
    return f.shapes()


def sprint(w):
    # Off the blocks: hands on the line, hips high, one knee down.
    f = placed(lambda f: (f.hip[0], f.hands[0][1]), (w * 0.42, FEET), 70, ((30, 100), (-50, -10)), ((0, 0), (5, 0)))
    # The back foot on the block.
    block = polygon([(f.feet[1][0] - 2, FEET + 0.5), (f.feet[1][0] + 2.5, FEET + 0.5), (f.feet[1][0] - 2, FEET - 4)])
    return f.shapes() + [block]


def walking(w):
    f = standing(w / 2.0, ((25, 5), (-20, -20)), lean=2, arms=((-25, -10), (25, 40)))
    return f.shapes()


def trekking(w):
    f = standing(w / 2.0 - 2, ((25, 5), (-20, -20)), lean=10, arms=((-10, 20), (40, 70)))
    back = at(f.shoulder, -90 - 10, 2.0)
    pack = ellipse(back[0] - 1.5, back[1] + 3.0, 3.0, 4.6)
    staff_top = (f.hands[1][0] + 1, f.hands[1][1] - 3)
    staff_foot = (f.hands[1][0] + 3.5, FEET)
    return f.shapes() + [pack, stick(staff_top, staff_foot)]


def nordicwalking(w):
    f = standing(w / 2.0 - 1, ((30, 10), (-25, -25)), lean=10, arms=((-40, -20), (40, 70)))
    poles = [stick(f.hands[0], (f.hands[0][0] - 7, FEET)), stick(f.hands[1], (f.hands[1][0] - 2, FEET))]
    return f.shapes() + poles


def other(w):
    # Arms and legs thrown out: any workout.
    f = standing(w / 2.0, ((30, 30), (-30, -30)), arms=((125, 140), (-125, -140)))
    return f.shapes()


def archery(w):
    f = standing(9, ((15, 15), (-15, -15)), arms=((90, 90), (90, -60)), nod=0)
    hand = f.hands[0]
    bow = arc(hand[0] - 5, hand[1], 8.5, 1.6, -1.15, 1.15)
    string_top = (hand[0] - 5 + 8.5 * math.cos(1.15), hand[1] - 8.5 * math.sin(1.15))
    string_bot = (string_top[0], hand[1] + 8.5 * math.sin(1.15))
    draw = f.hands[1]
    arrow = [stick((draw[0] - 1, draw[1]), (hand[0] + 6, hand[1]), 1.0),
             polygon([(hand[0] + 8, hand[1]), (hand[0] + 5, hand[1] - 2.2), (hand[0] + 5, hand[1] + 2.2)])]
    strings = [stick(string_top, draw, 1.0), stick(draw, string_bot, 1.0)]
    return f.shapes() + [bow] + arrow + strings


def badminton(w):
    # Reaching high for the shuttle, the racket up in front of the face.
    f = standing(9, ((20, 10), (-15, -15)), lean=-8, arms=((-40, -20), (150, 110)))
    hand = f.hands[1]
    # The shuttle: a round cork and its cone of feathers behind.
    cork = (w - 4.5, 17.0)
    shuttle = [circle(cork[0], cork[1], 1.7),
               polygon([(cork[0] - 1.0, cork[1] + 0.5), (cork[0] + 1.0, cork[1] + 0.5),
                        (cork[0] + 3.0, cork[1] + 7.0), (cork[0] - 3.0, cork[1] + 7.0)])]
    return f.shapes() + racket(hand, 115, 3, 3.4, 2.5) + shuttle


def tennis(w):
    f = standing(11, ((25, 5), (-25, -20)), lean=10, arms=((-40, -20), (95, 100)))
    hand = f.hands[1]
    return f.shapes() + racket(hand, 130, 3, 4.4, 3.2) + [ball(w - 3.5, 10, 2.2)]


def squash(w):
    f = standing(14, ((30, 5), (-25, -25)), lean=15, arms=((-40, -20), (-120, -150)))
    hand = f.hands[1]
    wall = segment(w - 0.8, 0, w - 0.8, GROUND + 1, 1.6)
    return f.shapes() + racket(hand, -150, 5, 3.4, 2.6) + [ball(w - 6, 20, 2.0), wall]


def baseball(w):
    # At bat, the bat up behind the head, the ball coming.
    f = standing(14, ((25, 5), (-25, -10)), lean=5, arms=((-60, 170), (-45, 170)))
    hand = f.hands[0]
    bat = [segment(hand[0], hand[1], hand[0] - 6, hand[1] - 10, 1.8),
           segment(hand[0] - 3, hand[1] - 5, hand[0] - 6.5, hand[1] - 11, 3.2)]
    return f.shapes() + bat + [ball(w - 4, 20, 2.4)]


def basketball(w):
    # Shooting at the hoop: the ball just off the raised hands.
    legs = ((20, -15), (-10, -30))
    arms = ((130, 150), (120, 145))
    f = standing(6, legs, arms=arms, s=0.95)
    top = min(f.hands, key=lambda p: p[1])
    b = (top[0] + 2.5, top[1] - 3.0)
    ball_ = [outline(circle(b[0], b[1], 3.2), 1.3), segment(b[0] - 3, b[1], b[0] + 3, b[1], 1.0)]
    hoop = [segment(w - 1.0, 4.0, w - 1.0, 17.0, 1.6), segment(w - 8.0, 13.0, w - 1.0, 13.0, 1.4),
            segment(w - 7.5, 13.5, w - 6.0, 18.0, 1.0), segment(w - 2.0, 13.5, w - 3.5, 18.0, 1.0),
            segment(w - 6.0, 18.0, w - 3.5, 18.0, 1.0)]
    return f.shapes() + ball_ + hoop


def volleyball(w):
    # The spike: off the ground, the hitting arm high, the ball above the
    # net beside.
    legs = ((30, -20), (-5, -40))
    arms = ((150, 150), (60, 20))
    f = standing(w / 2.0 - 4, legs, lean=-5, lift=1.0, arms=arms, s=0.95)
    hand = f.hands[0]
    b = (hand[0] + 3.4, max(hand[1] - 1.5, 4.2))
    vb = [outline(circle(b[0], b[1], 3.4), 1.2), arc(b[0] - 4.0, b[1] + 3.0, 4.6, 1.0, 0.3, 1.5)]
    net = [segment(w - 1.5, 14, w - 1.5, GROUND, 1.4), segment(w - 5.0, 14.5, w - 1.5, 14.5, 1.2),
           segment(w - 5.0, 19.5, w - 1.5, 19.5, 1.2), segment(w - 4.5, 14.5, w - 4.5, 19.5, 1.0)]
    return f.shapes() + vb + net


def football(w):
    f = standing(8, ((-10, 0), (75, 110)), lean=-10, arms=((-60, -40), (60, 80)))
    foot = f.feet[1]
    b = (min(foot[0] + 5, w - 5.0), FEET - 3.2)
    return f.shapes() + [outline(circle(b[0], b[1], 3.6), 1.2), circle(b[0], b[1], 1.3)]


def golf(w):
    # At the ball: bent at the hips, arms and club down to the ball; the
    # flag beyond.
    f = standing(6, ((15, 0), (-10, -5)), lean=35, arms=((25, 25), (15, 15)))
    hand = f.hands[0]
    head = (hand[0] + 4.0, FEET - 0.5)
    club = [stick(hand, head, 1.4), segment(head[0] - 0.5, head[1], head[0] + 2.5, head[1], 2.2)]
    tee = [circle(head[0] + 5.0, FEET - 1.2, 1.6)]
    flag = [stick((w - 1.5, GROUND), (w - 1.5, 5), 1.2), polygon([(w - 1.5, 5), (w - 7, 7.5), (w - 1.5, 10)])]
    return f.shapes() + club + tee + flag


def weightlifting(w):
    f = standing(w / 2.0, ((30, 0), (-30, 0)), arms=((140, 180), (-140, -180)))
    left, right = f.hands[1], f.hands[0]
    bar = segment(left[0] - 7, left[1], right[0] + 7, right[1], 1.6)
    plates = [segment(left[0] - 5, left[1] - 4.5, left[0] - 5, left[1] + 4.5, 3.0),
              segment(right[0] + 5, right[1] - 4.5, right[0] + 5, right[1] + 4.5, 3.0)]
    return f.shapes() + [bar] + plates


def discus(w):
    # Wound up to throw: the disc held far back, the other arm ahead.
    f = standing(w / 2.0 + 3, ((30, 10), (-25, -15)), lean=12, arms=((-95, -80), (110, 80)))
    hand = f.hands[0]
    disc = ellipse(hand[0] - 1.0, hand[1] - 1.2, 3.4, 1.9, -15)
    return f.shapes() + [disc]


def shooting(w):
    f = standing(9, ((12, 5), (-12, -5)), lean=-6, arms=((70, 90), (20, 95)))
    eye = f.head
    rifle = [segment(eye[0] - 4, eye[1] + 3.5, w + 1, eye[1] + 1.6, 2.2),
             segment(eye[0] - 4, eye[1] + 3.5, eye[0] - 2, eye[1] + 7, 3.0)]
    return f.shapes() + rifle


def yoga(w):
    # Seen from the front, sitting cross-legged, hands resting on the knees.
    cx, hip_y = w / 2.0, FEET - 4.5
    f = Figure((cx, hip_y), 0, (), ())
    sh = f.shoulder
    knees = [(cx - 11.0, hip_y + 2.5), (cx + 11.0, hip_y + 2.5)]
    f.elbows = [(sh[0] - 6.0, sh[1] + 5.0), (sh[0] + 6.0, sh[1] + 5.0)]
    f.hands = [(k[0] + (2.0 if k[0] < cx else -2.0), k[1] - 2.0) for k in knees]
    legs = [line([(cx, hip_y), knees[0], (cx + 4.0, FEET)], LIMB),
            line([(cx, hip_y), knees[1], (cx - 4.0, FEET)], LIMB)]
    return f.shapes() + legs


def flexing(w):
    # Seen from the front: feet apart, bending to the side with one arm
    # arched over the head and the other hand on the hip.
    hip = (w / 2.0 - 2.0, 24.0)
    f = Figure(hip, 22, ((28, 28), (-28, -28)), (), nod=8)
    sh = f.shoulder
    over = [(sh[0] - 2.5, sh[1] - 1.0), (sh[0] - 5.0, sh[1] - 8.5), (sh[0] + 2.0, sh[1] - 15.0),
            (sh[0] + 9.5, sh[1] - 14.0)]
    f.elbows, f.hands = [], []
    hand_on_hip = line([(sh[0] + 1.5, sh[1] + 0.5), (sh[0] + 6.5, sh[1] + 5.0), (hip[0] + 2.5, hip[1] - 2.0)], LIMB)
    return f.shapes() + [line(over, LIMB), hand_on_hip]


def gymnastics(w):
    # A handstand, legs split, on the beam.
    beam = [segment(2, 34, w - 2, 34, 3.0), segment(7, 35, 7, GROUND, 2.0), segment(w - 8, 35, w - 8, GROUND, 2.0)]
    legs = ((145, 150), (-145, -150))
    arms = ((-4, -4), (4, 4))
    f = placed(lambda f: (f.hip[0], max(h[1] for h in f.hands)), (w / 2.0, 32.4), 180, legs, arms, s=0.95)
    return f.shapes() + beam


def highjumping(w):
    # Over the bar on the back, head and shoulders already falling past it.
    stands = [segment(3, 24, 3, GROUND, 1.6), segment(w - 4, 24, w - 4, GROUND, 1.6),
              segment(1, 25.5, w - 2, 25.5, 1.2)]
    f = Figure((w / 2.0 + 3, 19.5), -125, ((125, 20), (115, 10)), ((125, 125), (120, 125)), nod=-20)
    return f.shapes() + stands


def polevaulting(w):
    # Hanging from the bent pole, legs swung up towards the bar.
    top = (w * 0.52, 5.0)
    legs = ((140, 160), (130, 150))
    arms = ((175, 180), (170, 180))
    f = placed(lambda f: f.hands[0], top, -25, legs, arms, facing=-1)
    box = (w * 0.2, GROUND - 0.5)
    pole = curve(box, (w * 0.5, 34.0), (top[0] + 1.0, top[1] - 1.0), 1.6)
    bar = [segment(4, 9, 4, GROUND, 1.4), segment(1, 9.5, 12, 9.5, 1.2), segment(1, GROUND - 1, 8, GROUND - 1, 2.0)]
    return f.shapes() + [pole] + bar


def curve(p0, c, p1, w, steps=16):
    """A bent line from p0 to p1 that c pulls on."""
    pts = []
    for i in range(steps + 1):
        t = i / float(steps)
        pts.append(((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
                    (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1]))
    return line(pts, w)


def fightsport(w):
    # A kick met by a guard.
    kicker = standing(10, ((-5, -5), (105, 100)), lean=-25, arms=((40, 140), (20, 150)))
    guard = standing(w - 10, ((25, 5), (-20, -10)), lean=5, arms=((30, 150), (10, 140)), facing=-1)
    gloves = [circle(h[0], h[1], 1.8) for h in kicker.hands + guard.hands]
    return kicker.shapes() + guard.shapes() + gloves


def climbing(w):
    # Seen from behind on the wall, spread between four holds.
    hip = (w / 2.0, 24.0)
    f = Figure(hip, 8, (), ())
    sh = f.shoulder
    hands = [(3.5, 4.5), (w - 4.0, 11.0)]
    feet = [(4.0, 35.0), (w - 3.5, 29.0)]
    f.hands = hands
    f.elbows = [(sh[0] - 6.5, sh[1] - 2.0), (sh[0] + 6.0, sh[1] - 1.0)]
    f.feet = feet
    f.knees = [(hip[0] - 7.5, hip[1] + 4.0), (hip[0] + 7.0, hip[1] + 1.0)]
    # The holds the limbs reach, and the wall's other holds around them.
    holds = [circle(p[0] + (-2.4 if p[0] < hip[0] else 2.4), p[1] - 2.4, 1.5) for p in hands] + \
            [circle(p[0], p[1] + 3.0, 1.5) for p in feet] + \
            [circle(x, y, 1.3) for x, y in ((w / 2.0 - 5.0, 2.5), (w - 3.0, 20.5), (w / 2.0 + 1.0, 35.0))]
    return holds + f.shapes()


def skating(w):
    # A speed skater bent low: the front knee deep, the back leg pushing
    # out, one arm on the back and one swinging.
    legs = ((55, -10), (-55, -60))
    arms = ((-100, -80), (20, 50))
    f = standing(w / 2.0 - 1, legs, lean=62, lift=2.4, arms=arms)
    return f.shapes() + skate(f.feet[0], 5.5) + skate(f.feet[1], 5.5)


def figureskating(w):
    # An arabesque: on one skate, the other leg raised behind, one arm
    # reaching ahead and one behind.
    legs = ((0, 0), (-105, -100))
    arms = ((120, 110), (-120, -140))
    f = standing(w / 2.0 + 2, legs, lean=35, lift=2.0, arms=arms)
    return f.shapes() + skate(f.feet[0], 4.5)


def inlineskating(w):
    # A push to the side on a row of small wheels under each boot.
    legs = ((35, 0), (-40, -35))
    arms = ((-60, -40), (50, 75))
    f = standing(w / 2.0 + 1, legs, lean=30, lift=3.0, arms=arms)
    wheels = []
    for foot in f.feet:
        # Wheels of two by two pixels, a clear column between them, under
        # the boot's rail.
        x0, y = math.floor(foot[0] - 3.0), math.floor(foot[1] + 3.0)
        wheels.append(segment(x0 - 1.0, y - 1.5, x0 + 7.0, y - 1.5, 1.0))
        wheels += [circle(x0 + k, y, 1.0) for k in (0, 3, 6)]
    return f.shapes() + wheels


def icehockey(w):
    # On skates, the stick's blade on the ice behind the puck.
    f = standing(8, ((40, 0), (-30, -30)), lean=45, lift=2.4, arms=((15, 35), (30, 50)))
    blade_at = (w - 12.0, FEET - 0.4)
    stick_ = [stick(f.hands[0], blade_at, 1.8), segment(blade_at[0], blade_at[1], blade_at[0] + 4.5, blade_at[1], 2.2)]
    puck = [ellipse(w - 4.0, FEET - 1.2, 2.8, 1.7)]
    return f.shapes() + stick_ + puck + skate(f.feet[0], 4.5) + skate(f.feet[1], 4.5)


def floorball(w):
    f = standing(20, ((35, 0), (-30, -30)), lean=30, arms=((40, 60), (70, 90)))
    blade_at = (f.hands[0][0] + 10, FEET)
    stick_ = [stick(f.hands[0], blade_at, 1.8),
              segment(blade_at[0] - 1, blade_at[1] - 1.0, blade_at[0] + 3, blade_at[1] - 1.0, 3.0)]
    b = (blade_at[0] + 7, FEET - 2.2)
    holed = [outline(circle(b[0], b[1], 2.6), 1.4)]
    # The goal: a frame with its net.
    gx = w - 12
    goal = [line([(gx, GROUND), (gx, 26), (w - 2, 26), (w - 2, GROUND)], 1.6)]
    for k in range(1, 4):
        goal.append(segment(gx + 2.5 * k, 27, gx + 2.5 * k, GROUND, 0.8))
    goal.append(segment(gx, 31, w - 2, 31, 0.8))
    goal.append(segment(gx, 35.5, w - 2, 35.5, 0.8))
    return f.shapes() + stick_ + holed + goal


def swimming(w):
    # Front crawl: the body along the water, one arm reaching over it.
    y = 25.0
    f = Figure((w / 2.0 - 6, y), 92, ((-88, -95), (-82, -75)), ((165, 115),), s=1.1, nod=-8)
    return f.shapes() + [water(w, y + 5.0, 1.3, 9.0), water(w, y + 10.5, 1.3, 9.0)]


def canoeing(w):
    y = 30.0
    hull = polygon([(8, y - 3), (w - 8, y - 3), (w - 14, y + 2.5), (14, y + 2.5)])
    tips = [segment(5, y - 4.5, 14, y + 2.0, 1.6), segment(w - 5, y - 4.5, w - 14, y + 2.0, 1.6)]
    f = Figure((w / 2.0 - 2, y - 4), 15, (), ((60, 120), (30, 100)), s=1.0)
    a, b = f.hands[1], f.hands[0]
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    top = (a[0] - dx / n * 4, a[1] - dy / n * 4)
    blade_end = (a[0] + dx / n * 22, a[1] + dy / n * 22)
    paddle = [stick(top, blade_end, 1.4), segment(blade_end[0] - dx / n * 4, blade_end[1] - dy / n * 4,
                                                   blade_end[0], blade_end[1], 3.2)]
    return [hull] + tips + f.shapes() + paddle + [water(w, y + 6.0, 1.2, 10.0)]


def waterskiing(w):
    # Pulled along, leaning back, the handle held out at arm's length.
    y = 35.0
    legs = ((40, -15), (30, -20))
    arms = ((100, 95), (95, 90))
    f = placed(lowest_foot, (11.0, y - 2.6), -25, legs, arms)
    hand = f.hands[0]
    rope = [stick(hand, (w + 1, hand[1] - 9), 1.0), segment(hand[0], hand[1] - 2.5, hand[0], hand[1] + 2.5, 1.6)]
    skis = ski(f.feet[0][0] - 9, f.feet[0][0] + 8, y - 1.2, tip=2.2)
    return f.shapes() + rope + skis + [water(w, y + 1.5, 1.2, 8.0), water(w, y + 5.5, 1.2, 8.0)]


def cross_country(w):
    """A cross-country skier in a long stride on long skis, both poles out."""
    f = standing(w / 2.0 - 3, ((45, 10), (-50, -50)), lean=25, arms=((60, 80), (-60, -80)))
    front, back = f.feet[0], f.feet[1]
    skis = ski(front[0] - 10, front[0] + 12, FEET + 0.4) + ski(back[0] - 13, back[0] + 9, back[1] + 1.6)
    poles = [stick(f.hands[0], (f.hands[0][0] + 3, FEET - 1)), stick(f.hands[1], (f.hands[1][0] - 8, FEET - 1))]
    return f, f.shapes() + skis + poles


def skiing(w):
    return cross_country(w)[1]


def biathlon(w):
    # The skier with the rifle, and the target ahead.
    f, skier = cross_country(w)
    # The rifle on the back, its barrel up past the shoulder.
    ux, uy = f.neck[0] - f.hip[0], f.neck[1] - f.hip[1]
    n = math.hypot(ux, uy)
    ux, uy = ux / n, uy / n
    bx, by = uy * 4.5, -ux * 4.5
    if bx > 0:
        bx, by = -bx, -by
    butt = (f.hip[0] + bx - ux * 1.0, f.hip[1] + by - uy * 1.0)
    muzzle = (f.neck[0] + bx + ux * 6.0, f.neck[1] + by + uy * 6.0)
    rifle = [stick(butt, muzzle, 1.8), stick(butt, (butt[0] + ux * 4.0, butt[1] + uy * 4.0), 3.2)]
    target = [ring(w - 5.0, 11.0, 3.6, 1.2), circle(w - 5.0, 11.0, 1.4), stick((w - 5.0, 15.0), (w - 5.0, GROUND))]
    return skier + rifle + target


def downhillskiing(w):
    # Tucked, down the slope, poles under the arms.
    y0, y1 = 10.0, 40.0
    sl = lambda x: y0 + (y1 - y0) * x / w
    ang = math.degrees(math.atan2(y1 - y0, w))
    x = w * 0.48
    f = placed(lowest_foot, (x, sl(x) - 2.2), 60, ((80, -10), (75, -5)), ((60, 110), (70, 110)))
    skis = tilted_ski((x - 11, sl(x - 11) - 1.6), (x + 10, sl(x + 10) - 1.6))
    poles = [stick(f.hands[0], at(f.hands[0], -70 + ang, 12))]
    return [slope(w, y0, y1)] + f.shapes() + skis + poles


def freestyleskiing(w):
    # In the air off the kicker, skis crossed.
    kicker = [polygon([(0, GROUND + 1), (16, GROUND + 1), (16, 30)])]
    f = Figure((w / 2.0 + 2, 16.0), -30, ((30, 60), (70, 100)), ((160, 170), (-170, -160)))
    feet = f.feet
    c = ((feet[0][0] + feet[1][0]) / 2.0, (feet[0][1] + feet[1][1]) / 2.0 + 1)
    skis = [stick((c[0] - 8, c[1] - 5), (c[0] + 8, c[1] + 5), 1.6),
            stick((c[0] - 8, c[1] + 5), (c[0] + 8, c[1] - 5), 1.6)]
    return kicker + f.shapes() + skis


def skijump(w):
    # V-style flight over the landing hill.
    hill = [line([(-2, 26), (10, 30), (28, 38), (w + 2, 41)], 1.6)]
    y = 14.0
    f = Figure((w / 2.0, y), 75, ((95, 95), (95, 95)), ((-80, -75), (-80, -75)), nod=-15)
    feet = f.feet[0]
    skis = [stick((feet[0] - 8, feet[1] + 4), (feet[0] + 14, feet[1] - 5), 1.6),
            stick((feet[0] - 8, feet[1] + 3), (feet[0] + 14, feet[1] + 6), 1.6)]
    return hill + f.shapes() + skis


def snowboarding(w):
    y0, y1 = 24.0, 41.0
    sl = lambda x: y0 + (y1 - y0) * x / w
    x = w / 2.0
    f = placed(lowest_foot, (x, sl(x) - 3.4), 15, ((45, -20), (-45, 20)), ((110, 100), (-110, -100)))
    tail, nose = f.feet[1][0] - 4, f.feet[0][0] + 4
    board = tilted_ski((tail, sl(tail) - 2.6), (nose, sl(nose) - 2.6), 1.4, 2.4)
    return [slope(w, y0, y1)] + f.shapes() + board


def cycling(w):
    # A road bike with the rider down on the bars.
    r = 7.4
    parts, seat, bar, crank = bicycle((r + 1.0, FEET - r), (w - r - 1.5, FEET - r), r, 1.8)
    f = rider(seat, bar, crank, lean=62)
    return parts + f.shapes()


def mtb(w):
    # Uphill over rough ground on knobbly tyres, the rider standing up.
    r = 7.0
    rear, front = (r + 1.0, FEET - r - 0.5), (w - r - 1.5, FEET - r - 3.5)
    parts, seat, bar, crank = bicycle(rear, front, r, 1.8, knobby=True)
    f = rider((seat[0] + 2, seat[1] - 3.0), bar, crank, lean=45)
    rough = line([(-2, GROUND + 1), (6, GROUND), (10, GROUND - 1.5), (16, GROUND - 0.5), (24, GROUND - 3.0),
                  (30, GROUND - 3.5), (w + 2, GROUND - 4.0)], 1.4)
    return [rough] + parts + f.shapes()


def bmx(w):
    # Small wheels, in the air, front wheel up.
    r = 5.2
    rear, front = (r + 3.0, 30.0), (w - r - 4.0, 24.0)
    parts, seat, bar, crank = bicycle(rear, front, r, 1.6)
    # Standing up on the pedals, one foot down.
    f = Figure((seat[0], seat[1] - 5.0), 35, (), (), s=1.0)
    f.elbows, f.hands = [((f.shoulder[0] + bar[0]) / 2.0, (f.shoulder[1] + bar[1]) / 2.0 - 1.5)], [bar]
    f.knees = [_knee(f.hip, (crank[0] + 1.0, crank[1] + 1.5), 8.0, 1)]
    f.feet = [(crank[0] + 1.0, crank[1] + 1.5)]
    ramp = [polygon([(-2, GROUND + 1), (12, GROUND + 1), (-2, GROUND - 6)])]
    return ramp + parts + f.shapes()


def riding(w):
    parts, saddle = horse(2.0, 24.0, "walk")
    f = on_horse(saddle, lean=5, arms=((50, 90),))
    return parts + f.shapes()


def riding2(w):
    # A gallop, the rider crouched forward.
    parts, saddle = horse(2.0, 24.0, "gallop", lift=1.0)
    f = on_horse(saddle, lean=55, arms=((80, 110),), crouch=True)
    return parts + f.shapes()


def riding1(w):
    # Over a fence.
    parts, saddle = horse(8.0, 26.0, "jump", lift=6.0)
    f = on_horse(saddle, lean=45, arms=((80, 110),), crouch=True)
    fx = w - 14
    fence = [segment(fx - 5, 28, fx - 5, GROUND, 1.6), segment(fx + 5, 28, fx + 5, GROUND, 1.6),
             segment(fx - 7, 29, fx + 7, 29, 2.0), segment(fx - 7, 34, fx + 7, 34, 2.0)]
    return parts + f.shapes() + fence


def trotting(w):
    # A trotter pulling the driver's sulky.
    parts, _ = horse(22.0, 26.0, "trot")
    wheel = (11.0, FEET - 8.0)
    sulky = [ring(wheel[0], wheel[1], 8.0, 1.6), circle(wheel[0], wheel[1], 1.4),
             stick((wheel[0], wheel[1]), (28.0, 20.0), 1.6)]
    f = Figure((9.0, 24.0), -15, ((80, 100), (75, 95)), ((70, 80), (60, 70)), s=0.95)
    reins = [stick(f.hands[0], (38.0, 20.0), 1.0)]
    return parts + sulky + f.shapes() + reins


DRAWINGS = {name: globals()[name] for name, _ in ICONS}


def painter(name, width):
    shapes = DRAWINGS[name](width)
    # Every icon stands on something that reaches both sides.
    shapes.append(ground(width))
    prepared = [(f, (b[0] - 2, b[1] - 2, b[2] + 2, b[3] + 2)) for f, b in shapes]
    ink = set()
    for y in range(HEIGHT):
        py = y + 0.5
        for x in range(width):
            px = x + 0.5
            for f, box in prepared:
                if box[0] <= px <= box[2] and box[1] <= py <= box[3] and f(px, py) < 0:
                    ink.add((x, y))
                    break

    def pixel(x, y):
        return INK if (x, y) in ink else CLEAR
    return pixel


def main():
    os.makedirs(os.path.join(HERE, "res"), exist_ok=True)
    files = []
    for name, width in ICONS:
        rel = "res/sport_%s.png" % name
        _images.write_png(os.path.join(HERE, rel), width, HEIGHT, painter(name, width))
        files.append(rel)
    _images.write_res_qrc(os.path.join(HERE, "sports.qrc"), "make-sport-icons.py", files)


if __name__ == "__main__":
    main()
