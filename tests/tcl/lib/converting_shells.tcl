# What the scenarios of shells killed amid a conversion share: the project
# alu/ as a tree of names, a shell that opens it with a killer started
# beside it, and what is wrong with the project as an open in a shell of
# its own leaves it, compared with an uninterrupted conversion.

# The names below `folder`, files and folders, sorted.
proc tree {folder} {
    set out {}
    foreach entry [lsort [glob -nocomplain -directory $folder * .*]] {
        set name [file tail $entry]
        if {$name in {. ..}} continue
        if {[file isdirectory $entry]} {
            lappend out $name/
            foreach sub [tree $entry] { lappend out "$name/$sub" }
        } else {
            lappend out $name
        }
    }
    return $out
}
# The names of `names` that `others` does not hold.
proc without {names others} {
    set out {}
    foreach name $names { if {$name ni $others} { lappend out $name } }
    return $out
}
# Runs a shell that opens the project and leaves; answers its channel. A
# killer waits beside it, started ahead so that the kill comes at once.
proc start_open {} {
    set child [open |[list $::shell open.tcl 2>@1] r]
    fconfigure $child -blocking 0
    set ::killer [open |[list sh -c "read go && kill -9 [pid $child]" 2>@1] w]
    return $child
}
proc kill_now {} {
    puts $::killer go
    catch {close $::killer}
}
# Waits until `condition` holds or the shell ended; false when it ended first.
proc wait_until {child condition} {
    while {![uplevel #0 [list expr $condition]]} {
        read $child
        if {[eof $child]} { return 0 }
        after 1
    }
    return 1
}
# What is wrong with the project as an open in a shell of its own leaves it;
# empty when nothing is. The open must say nothing amiss, list each member
# once and on disk, convert the file, and leave the names `reference`
# holds, no more and no fewer; each file of `holding` ({name pattern}
# pairs) must hold what the pattern matches, and the open must print each
# line of `said`.
proc faults {reference holding {said {}}} {
    set wrong {}
    if {[catch {exec $::shell open.tcl 2>@1} output]} { lappend wrong "the open failed: $output" }
    foreach line $said {
        if {$line ni [split $output \n]} { lappend wrong "the open did not say: $line" }
    }
    foreach line [split $output \n] {
        if {[string match *Unable* $line] || [string match {*could not*} $line] || [string match Error* $line]} {
            lappend wrong "the open said: $line"
        }
    }
    set names [member_values]
    if {[llength $names] != [llength [lsort -unique $names]]} { lappend wrong "a member is listed twice" }
    foreach member $names {
        regexp {^VALUE "<project>/([^,]*),} $member -> name
        if {![file isfile alu/$name]} { lappend wrong "the member $name is not on disk" }
    }
    if {[release_line] ne {KEY SOLVATO "8.4"}} { lappend wrong "the project file is at [release_line]" }
    set now [tree alu]
    if {$now ne $reference} {
        lappend wrong "left behind: [without $now $reference]; missing: [without $reference $now]"
    }
    foreach {name pattern} $holding {
        if {![file isfile alu/$name] || ![string match $pattern [read_file alu/$name]]} {
            lappend wrong "$name does not hold what it should"
        }
    }
    return $wrong
}
# Converts the project that the script `make` makes, in a shell that no
# kill stops; answers what its open printed, and keeps how long it took in
# ms (::took) and the names it left (::reference).
proc convert_uninterrupted {make} {
    uplevel #0 $make
    set started [clock milliseconds]
    set child [start_open]
    set output [ended $child]
    catch {close $::killer}
    set ::took [expr {[clock milliseconds] - $started}]
    set ::reference [tree alu]
    return $output
}
# Kills `rounds` shells, each converting the project that the script `make`
# makes, at the moment that the script of `moments` for the round (the
# round's number modulo their count) waits for, the shell being ::child;
# the script `judge` answers what is wrong with each project then. Prints
# each round that found something wrong, and how many rounds there were.
proc kill_rounds {rounds make moments judge} {
    set failed 0
    for {set round 0} {$round < $rounds} {incr round} {
        uplevel #0 $make
        set ::child [start_open]
        uplevel #0 [lindex $moments [expr {$round % [llength $moments]}]]
        kill_now
        ended $::child
        set wrong [uplevel #0 $judge]
        if {$wrong ne ""} {
            incr failed
            puts "  round $round: [join $wrong "\n    "]"
        }
    }
    puts "  $rounds shells killed; projects found whole by the next open: [expr {$rounds - $failed}]"
}
