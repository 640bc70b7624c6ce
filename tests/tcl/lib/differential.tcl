# Seeded sessions of the commands that change a design, each step compared
# with what a close and an open of the saved project give, and with what a
# refresh gives then. A session is one shell; the open is made by another
# shell on a copy of the project folder, so that the session goes on with
# the state that its own commands built.
#
# The shell runs this file in one of three roles, told by
# env(DIFFERENTIAL_ROLE):
#   (none)   runs the sessions of the seeds `first` .. `first + count - 1`,
#            `parallel` at a time, and prints what they found;
#   session  runs the session of env(DIFFERENTIAL_SEED) in the current
#            folder and writes what it found to `findings`;
#   reopen   opens the project env(DIFFERENTIAL_PROJECT) and writes its dump,
#            then the dump after a refresh, to env(DIFFERENTIAL_DUMPS).
#
# What a reopen does not give back by design is known by name, as the README
# names it, and only there:
#   - a source list organize_sources kept with -use_default true, not in
#     use, is the session's alone: the self-test shows it, the project file
#     does not keep it;
#   - a project switched to the other language keeps the units it holds
#     until the next refresh or open reads the sources again (the session
#     checks that the switch changes no unit, then refreshes, as the README
#     tells the user to).

# The faults a session may still meet, each named, with a test of the step
# (its label, and which comparisons differed: reopen, refresh) that tells
# when it may meet it: name and test, in pairs. A step whose dumps differ
# and that a test accepts is counted under that name, not as a fault of its
# own, and the session goes on from the project as an open gives it. An
# entry goes once its fault is mended: none is known now.
set ::differential_known {}

# The settings the shells start with: linking, a quick watcher, and the
# timing constraint kind of the synthesis list.
proc differential_options {} {
    return [join {
        "IDE_LINKING_ENABLED = 1" "IDE_TIMER_INTERVAL = 20"
        "ALL_IMPORT_CONSTRAINT_FILES = SDC" "IMPORT_CONSTRAINT_FILES = SDC"
        "SDC_DISP_NAME = Timing Constraint File" "SDC_EXTN = sdc"
        "SYNTHESIS_CONSTRAINTS_LIST = sdc" "PHYSYNTH_CONSTRAINTS_LIST = sdc" ""} \n]
}

# --- the design ---------------------------------------------------------------------------------

# A VHDL entity with its architecture; each of `uses` is an instance line.
proc differential_entity {name uses {head ""} {comment ""}} {
    set text "$head${comment}entity $name is port (p : in bit); end;\narchitecture rtl of $name is\nbegin\n"
    set n 0
    foreach use $uses { append text "  u[incr n] : $use port map (p);\n" }
    return "${text}end;\n"
}
proc differential_verilog {name uses} {
    set text "module $name (input p);\n"
    set n 0
    foreach use $uses { append text "  $use u[incr n] (.p(p));\n" }
    return "${text}endmodule\n"
}

# The sources the sessions import, link and move: a hierarchy with a unit
# defined twice, packages of components in work and in a library, a unit
# that uses a library's package, a test bench, a timing constraint, Verilog
# files for a switched project, and linked files outside the project. The
# VHDL files speak of modules in their comments, as real files do.
proc differential_write_sources {} {
    set lib1 "library lib1;\nuse lib1.ip_pkg.all;\n"
    set note "-- this module is generic, which is what the board needs\n"
    write_file src/top.vhd [differential_entity top {{entity work.mid} leaf ip_core} "${lib1}use work.cells.all;\n"]
    write_file src/mid.vhd [differential_entity mid {{entity work.leaf}} "" $note]
    write_file src/alt_mid.vhd [differential_entity mid {{entity work.leaf2}} "" "-- a module which is faster\n"]
    write_file src/leaf.vhd [differential_entity leaf {}]
    write_file src/leaf2.vhd [differential_entity leaf2 {} "" $note]
    write_file src/cells.vhd "package cells is\n  component leaf port (p : in bit); end component;\n  component mid port (p : in bit); end component;\nend;\n"
    write_file src/ip.vhd [differential_entity ip_core {{entity work.leaf}}]
    write_file src/ip_pkg.vhd "package ip_pkg is\n  component ip_core port (p : in bit); end component;\nend;\n"
    write_file src/user.vhd [differential_entity user {ip_core} $lib1]
    write_file src/tb_top.vhd [differential_entity tb_top {{entity work.top}}]
    write_file src/top.sdc "create_clock -period 10 p\n"
    write_file src/vtop.v [differential_verilog vtop {vsub vleaf}]
    write_file src/vsub.v [differential_verilog vsub {vleaf}]
    write_file src/valt.v [differential_verilog vsub {}]
    write_file src/vleaf.v [differential_verilog vleaf {}]
    write_file shared/lnk.vhd [differential_entity lnk {{entity work.leaf}}]
    write_file shared/lnk_leaf.vhd [differential_entity leaf2 {} "" "-- the module of the shared folder\n"]
    write_file shared/vlnk.v [differential_verilog vlnk {vsub}]
}
# What a file edited on disk may become: another body of a unit, or other
# units. None closes a cycle of instances: which instance of a cycle is left
# out depends on the order the files are read, in a design no tool takes.
proc differential_edits {} {
    return [list \
        [differential_entity mid {{entity work.leaf2} {entity work.leaf}}] \
        [differential_entity leaf {{entity work.leaf2}}] \
        [differential_entity top {{entity work.mid}}] \
        [differential_entity spare {{entity work.leaf}}] \
        "[differential_entity leaf {}][differential_entity leaf2 {}]" \
        [differential_verilog vsub {vleaf vextra}] \
        [differential_verilog vspare {vleaf}]]
}

# --- what the project holds ---------------------------------------------------------------------

# The saved project file's members: a list of {name library linked kind}.
proc differential_members {} {
    save_project
    set members {}
    set name ""
    set library work
    set inside 0
    foreach line [split [read_file alu.prj] \n] {
        if {$line eq "LIST FileManager"} { set inside 1; continue }
        if {!$inside} continue
        if {$line eq "ENDLIST"} break
        if {[regexp {^VALUE "([^,]+),([a-z_]+)"} $line -> name kind]} { set library work; continue }
        regexp {^LIBRARY="(.*)"} $line -> library
        if {$line eq "ENDFILE" && $name ne ""} {
            lappend members [list $name $library [expr {![string match <project>/* $name]}] $kind]
            set name ""
        }
    }
    return $members
}
# Each unit of the design as {name library}.
proc differential_units {} {
    set units {}
    set library work
    foreach line [split [dump_all_modules] \n] {
        if {[regexp {^Library: (.*)$} $line -> library]} continue
        if {$line ne ""} { lappend units [list $line $library] }
    }
    return $units
}
proc differential_unit_name {unit} {
    lassign $unit name library
    return [expr {$library eq "work" ? $name : "${name}::$library"}]
}
# The list that a self-test compares with, as the shell says it.
proc differential_list {command} {
    if {![catch {{*}$command -file <project>/no/such.vhd} message]} { return "(the self-test passed)" }
    if {[regexp {but '(.*)'\.$} $message -> list]} { return [join [split [string trim $list] \n] { }] }
    return "($message)"
}

# Everything a reopen must give back: the design as a tree and unit by
# unit, each unit's lists for each tool, and the project file as saved but
# for the line naming where it lies. One element a line.
proc differential_dump {} {
    set out {}
    foreach line [split [dump_all_modules -tree true] \n] { lappend out "tree $line" }
    # Each unit with its parents and its sub-blocks, in the order of their
    # names: the order a tool sees is that of its lists, below.
    set links {}
    set kind parent
    foreach line [split [dump_all_modules -verbose] \n] {
        if {$line eq "    ------"} {
            set kind sub
        } elseif {[string match "    *" $line]} {
            lappend links "units $kind [string trim $line]"
        } else {
            lappend out {*}[lsort $links] "units $line"
            set links {}
            set kind parent
        }
    }
    lappend out {*}[lsort $links]
    foreach unit [differential_units] {
        set name [differential_unit_name $unit]
        foreach {label command} [list \
                synthesis [list test_organize_sources -tool synthesis -module $name] \
                simulation [list test_organize_sources -tool simulation -module $name] \
                stimulus [list test_associate_stimulus -module $name] \
                constraints [list test_organize_constraints -tool synthesis -module $name]] {
            lappend out "list $name $label: [differential_list $command]"
        }
    }
    save_project
    foreach line [split [read_file alu.prj] \n] {
        if {![string match {KEY ProjectLocation *} $line]} { lappend out "file $line" }
    }
    return $out
}

# The lines of `was` that `is` lacks and those it adds, at most `most` of each.
proc differential_changes {was is {most 12}} {
    set counts [dict create]
    foreach line $was { dict incr counts $line 1 }
    foreach line $is { dict incr counts $line -1 }
    set out {}
    set lost 0
    set new 0
    foreach line $was {
        if {[dict get $counts $line] > 0} {
            if {[incr lost] <= $most} { lappend out "    lost: $line" }
            dict incr counts $line -1
        }
    }
    foreach line $is {
        if {[dict get $counts $line] < 0} {
            if {[incr new] <= $most} { lappend out "    new:  $line" }
            dict incr counts $line 1
        }
    }
    if {$lost > $most || $new > $most} { lappend out "    ... ($lost lost, $new new)" }
    if {!$lost && !$new} {
        # The same lines in another order: the first that differs.
        for {set at 0} {[lindex $was $at] eq [lindex $is $at]} {incr at} {}
        lappend out "    was:  [lindex $was $at]" "    is:   [lindex $is $at]"
    }
    return $out
}

# --- the reopen -------------------------------------------------------------------------------

proc differential_reopen_role {} {
    set dumps {}
    if {[catch {open_project $::env(DIFFERENTIAL_PROJECT)} message]} {
        write_file $::env(DIFFERENTIAL_DUMPS) [list [list "open failed: $message"] {}]
        return
    }
    cd [file dirname $::env(DIFFERENTIAL_PROJECT)]
    lappend dumps [differential_dump]
    catch {refresh}
    lappend dumps [differential_dump]
    close_project -save false
    write_file $::env(DIFFERENTIAL_DUMPS) $dumps
}

# The dumps of an open of the project as saved now, and of a refresh after
# it, made by another shell on a copy of the project folder.
proc differential_reopened {} {
    save_project
    file delete -force ../ref
    file mkdir ../ref
    exec cp -a . ../ref/alu
    file delete -force ../ref/alu/alu.prj.lock
    set env [array get ::env]
    set ::env(DIFFERENTIAL_ROLE) reopen
    set ::env(DIFFERENTIAL_PROJECT) [file normalize ../ref/alu/alu.prj]
    set ::env(DIFFERENTIAL_DUMPS) [file normalize ../ref/dumps]
    set failed [catch {exec [info nameofexecutable] $::differential_script >& ../ref/log} why]
    array unset ::env
    array set ::env $env
    if {$failed || ![file exists ../ref/dumps]} { return [list [list "the reopen failed: $why"] {}] }
    return [read_file ../ref/dumps]
}

# --- the session ------------------------------------------------------------------------------

proc pick {items} { lindex $items [expr {int(rand() * [llength $items])}] }
proc chance {p} { expr {rand() < $p} }

# The files the project's language reads, of a folder.
proc differential_sources {folder} {
    set verilog [expr {$::differential_language eq "VERILOG"}]
    set out {}
    foreach path [lsort [glob -nocomplain -directory $folder *]] {
        set ext [file extension $path]
        if {$path eq "$folder/tb_top.vhd"} continue
        if {($verilog && $ext eq ".v") || (!$verilog && $ext eq ".vhd")} { lappend out $path }
    }
    return $out
}

# One step drawn at random: a command (or a change on disk), as a list
# {label script watcher}: the label says it in the findings, the script
# runs it, and the watcher flag tells that the file watcher must run after.
proc differential_draw {} {
    set members [differential_members]
    set hdl {}
    set local {}
    set linked {}
    foreach member $members {
        lassign $member name library isLink type
        if {$type ne "hdl"} continue
        lappend hdl $name
        if {$isLink} { lappend linked $name } else { lappend local $name }
    }
    set units [differential_units]
    set unitNames [lmap unit $units {differential_unit_name $unit}]
    set libraries {lib1 lib2 lib3}
    set choice [expr {rand()}]
    set pool [list \
        import 14 link 4 unlink 3 export 2 retarget 2 to_library 8 add_library 2 remove_library 2 \
        rename_library 2 set_root 5 use_source 5 delete 4 language 2 refresh 2 rename_on_disk 4 \
        remove_on_disk 4 put_back 5 edit_on_disk 4 stimulus 3 organize 3 organize_session 2]
    set total 0
    foreach {kind weight} $pool { incr total $weight }
    set at [expr {$choice * $total}]
    foreach {kind weight} $pool {
        if {$at < $weight} break
        set at [expr {$at - $weight}]
    }
    switch $kind {
        import {
            set sources [differential_sources ../src]
            set files {}
            for {set n [expr {1 + int(rand() * 3)}]} {$n > 0} {incr n -1} { lappend files [pick $sources] }
            set files [lsort -unique $files]
            set command [list import_files -hdl_source $files]
            if {[chance 0.15]} { set command [list import_files -stimulus ../src/tb_top.vhd] }
            if {[chance 0.1]} { set command [list import_files -sdc ../src/top.sdc] }
            return [list $command $command 0]
        }
        link {
            set file [pick [differential_sources ../shared]]
            if {$file eq ""} { return [differential_draw] }
            return [list "create_links $file" [list create_links -hdl_source $file] 0]
        }
        unlink {
            if {$linked eq ""} { return [differential_draw] }
            set file [pick $linked]
            return [list "unlink $file" [list unlink -file $file] 0]
        }
        export {
            if {$local eq ""} { return [differential_draw] }
            set file [pick $local]
            set to [file normalize ../exported/[incr ::differential_serial]_[file tail $file]]
            file mkdir [file dirname $to]
            return [list "export_as_link $file" [list export_as_link -file $file -path $to] 0]
        }
        retarget {
            if {$linked eq ""} { return [differential_draw] }
            set file [pick $linked]
            set to [file normalize ../moved/[incr ::differential_serial]/[file tail $file]]
            set script [list apply {{file to} {
                file mkdir [file dirname $to]
                if {[file exists $file]} { file copy $file $to }
                change_link_source -file $file -path $to
            }} $file $to]
            return [list "change_link_source $file" $script 0]
        }
        to_library {
            if {$hdl eq ""} { return [differential_draw] }
            set library [pick [concat $libraries work]]
            set files {}
            for {set n [expr {1 + int(rand() * 2)}]} {$n > 0} {incr n -1} { lappend files -file [pick $hdl] }
            return [list "add_file_to_library $library $files" [list add_file_to_library -library $library {*}$files] 0]
        }
        add_library {
            set library [pick $libraries]
            return [list "add_library $library" [list add_library -library $library] 0]
        }
        remove_library {
            set library [pick $libraries]
            return [list "remove_library $library" [list remove_library -library $library] 0]
        }
        rename_library {
            set from [pick $libraries]
            set to [pick $libraries]
            return [list "rename_library $from $to" [list rename_library -library $from -name $to] 0]
        }
        set_root {
            if {$unitNames eq ""} { return [differential_draw] }
            set unit [pick $unitNames]
            return [list "set_root $unit" [list set_root $unit] 0]
        }
        use_source {
            if {$hdl eq "" || $unitNames eq ""} { return [differential_draw] }
            set file [pick $hdl]
            set unit [pick [concat $unitNames mid mid vsub]]
            return [list "use_source_file $file $unit" [list use_source_file -file $file -module $unit] 0]
        }
        delete {
            if {$hdl eq ""} { return [differential_draw] }
            set file [pick $hdl]
            return [list "delete_files $file" [list delete_files -file $file] 0]
        }
        language {
            set to [expr {$::differential_language eq "VHDL" ? "VERILOG" : "VHDL"}]
            return [list "project_settings -hdl $to" [list differential_switch $to] 0]
        }
        refresh { return [list refresh refresh 0] }
        rename_on_disk {
            set file [pick $hdl]
            if {$file eq ""} { return [differential_draw] }
            set path [string map [list <project> .] $file]
            set to [file rootname $path]_r[incr ::differential_serial][file extension $path]
            return [list "rename on disk $file" [list differential_disk rename $path $to] 1]
        }
        remove_on_disk {
            set file [pick $hdl]
            if {$file eq ""} { return [differential_draw] }
            set path [string map [list <project> .] $file]
            return [list "remove on disk $file" [list differential_disk remove $path] 1]
        }
        put_back {
            if {![llength $::differential_stash]} { return [differential_draw] }
            set path [pick $::differential_stash]
            return [list "put back on disk $path" [list differential_disk put_back $path] 1]
        }
        edit_on_disk {
            set file [pick $hdl]
            if {$file eq ""} { return [differential_draw] }
            set path [string map [list <project> .] $file]
            return [list "edit on disk $file" [list differential_disk edit $path [pick [differential_edits]]] 1]
        }
        stimulus {
            if {$unitNames eq ""} { return [differential_draw] }
            set unit [pick $unitNames]
            set command [list associate_stimulus -module $unit -file <project>/stimulus/tb_top.vhd]
            return [list $command $command 0]
        }
        organize - organize_session {
            if {$unitNames eq "" || $hdl eq ""} { return [differential_draw] }
            set unit [pick $unitNames]
            set tool [pick {synthesis simulation}]
            set files {}
            foreach file [lsort -decreasing $hdl] { if {[chance 0.5]} { lappend files -file $file } }
            if {$files eq ""} { lappend files -file [pick $hdl] }
            set use [expr {$kind eq "organize" ? "false" : "true"}]
            set command [list organize_sources -tool $tool -module $unit {*}$files -use_default $use]
            return [list $command $command 0]
        }
    }
}

# The changes on disk, as another program makes them behind the shell's back.
proc differential_disk {what path args} {
    switch $what {
        rename {
            if {![file exists $path]} return
            file rename $path [lindex $args 0]
        }
        remove {
            if {![file exists $path]} return
            file mkdir ../stash
            set kept ../stash/[incr ::differential_serial]
            file rename $path $kept
            lappend ::differential_stash [list $path $kept]
        }
        put_back {
            lassign $path to kept
            set ::differential_stash [lsearch -all -inline -not -exact $::differential_stash $path]
            if {[file exists $to] || ![file isdirectory [file dirname $to]]} return
            file rename $kept $to
        }
        edit {
            if {![file exists $path]} return
            write_file $path [lindex $args 0]
        }
    }
}

# Lets the file watcher run until the design it leaves stays the same over
# a few of its checks (a loaded machine may hold a check back), for at
# most a few seconds.
proc differential_settle {} {
    wait_for_checks 250
    set before [dump_all_modules -verbose]
    for {set tries 0} {$tries < 20} {incr tries} {
        wait_for_checks 150
        set now [dump_all_modules -verbose]
        if {$now eq $before} return
        set before $now
    }
}

# The language switch: the design stays as it was until the sources are
# read again (the README's word), so that is checked, and then a refresh
# reads them.
proc differential_switch {to} {
    set before [differential_design]
    project_settings -hdl $to
    set ::differential_language $to
    set after [differential_design]
    if {$before ne $after} {
        lappend ::differential_found "  the switch to $to changed the design before a refresh:"
        lappend ::differential_found {*}[differential_changes $before $after]
    }
    refresh
}
proc differential_design {} {
    return [concat [split [dump_all_modules -tree true] \n] [split [dump_all_modules -verbose] \n]]
}

# Tells the step in the session's trace (beside its findings), for the
# reader of a fault.
proc differential_trace {line} {
    set trace [open $::env(DIFFERENTIAL_FINDINGS).trace a]
    puts $trace $line
    close $trace
}

# Names each known fault that the step `label` may meet, whose dumps
# differed in the comparisons `differed`.
proc differential_known_for {label differed} {
    set names {}
    foreach {name test} $::differential_known { if {[apply $test $label $differed]} { lappend names $name } }
    return $names
}
# The lines that differ between the session's dump and the reopen's, and
# between the reopen's and the refresh's, of the step.
proc differential_changed_lines {} {
    lassign $::differential_dumps dump reopened refreshed
    set lines {}
    foreach {was is} [list $dump $reopened $reopened $refreshed] {
        if {![llength $is] || $was eq $is} continue
        foreach line [differential_changes $was $is 1000] {
            if {[regexp {^    (lost|new): +(.*)$} $line -> kind text]} { lappend lines $text } else { lappend lines "" }
        }
    }
    return $lines
}
# Whether every line that differs matches `pattern`, and one does.
proc differential_only_changed {pattern} {
    set lines [differential_changed_lines]
    expr {[llength $lines] && [llength [lsearch -all -inline -not -regexp $lines $pattern]] == 0}
}
# Whether a line that differs matches `pattern`.
proc differential_any_changed {pattern} {
    expr {[lsearch -regexp [differential_changed_lines] $pattern] >= 0}
}

proc differential_session_role {} {
    set seed $::env(DIFFERENTIAL_SEED)
    set steps $::env(DIFFERENTIAL_STEPS)
    expr {srand($seed)}
    set ::differential_serial 0
    set ::differential_stash {}
    set ::differential_found {}
    set ::differential_language VHDL
    set known {}
    differential_write_sources
    new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100
    cd alu
    set sessionOnly {}
    set faults 0
    for {set step 1} {$step <= $steps} {incr step} {
        lassign [differential_draw] label script watcher
        set ::differential_found {}
        set outcome [expr {[catch {uplevel #0 $script} why] ? "refused: $why" : "done"}]
        differential_trace "step $step: $label: $outcome"
        if {$watcher} { differential_settle }
        if {[string match "organize_sources *" $label]} {
            set unit [lindex $label 4]
            set tool [lindex $label 2]
            if {[lindex $label end] eq "true"} { lappend sessionOnly "$unit $tool" } else {
                set sessionOnly [lsearch -all -inline -not -exact $sessionOnly "$unit $tool"]
            }
        }
        set dump [differential_dump]
        lassign [differential_reopened] reopened refreshed
        # A list kept for this session only is left out of the comparison,
        # in whichever library its unit went since.
        foreach kept $sessionOnly {
            lassign $kept unit tool
            set unit [lindex [split [string map {:: :} $unit] :] 0]
            foreach dumpName {dump reopened refreshed} {
                set $dumpName [lsearch -all -inline -not -regexp [set $dumpName] "^list ${unit}(::\\S+)? ${tool}:"]
            }
        }
        set problems $::differential_found
        set differed {}
        if {$dump ne $reopened} {
            lappend differed reopen
            lappend problems "  a reopen gives another project:" {*}[differential_changes $dump $reopened]
        }
        if {$reopened ne $refreshed && [llength $refreshed]} {
            lappend differed refresh
            lappend problems "  a refresh after the reopen gives another project:" {*}[differential_changes $reopened $refreshed]
        }
        if {![llength $problems]} continue
        # The dumps of the step, for the tests of the known faults.
        set ::differential_dumps [list $dump $reopened $refreshed]
        set names [differential_known_for $label $differed]
        if {[llength $names]} {
            lappend known "step $step ($label): known: [join $names {, }]"
        } else {
            incr faults
            lappend ::findings "seed $seed step $step: $label" {*}$problems
        }
        # The session goes on from the project as an open gives it.
        close_project
        open_project alu.prj
        set sessionOnly {}
    }
    close_project
    lappend ::findings "seed $seed: $steps steps, $faults with a fault"
    foreach line $known { lappend ::findings "known: seed $seed $line" }
}

# Runs the sessions and prints what they found; answers the number of
# sessions that found a fault.
proc differential_run {first count parallel steps} {
    write_file options [differential_options]
    set ::env(QUORLANE_OPTIONS) [file normalize options]
    set ::env(DIFFERENTIAL_STEPS) $steps
    set ::env(DIFFERENTIAL_ROLE) session
    set seeds {}
    for {set seed $first} {$seed < $first + $count} {incr seed} { lappend seeds $seed }
    set ::running 0
    set ::sessions [dict create]
    set failed 0
    while {[llength $seeds] || $::running} {
        while {[llength $seeds] && $::running < $parallel} {
            set seed [lindex $seeds 0]
            set seeds [lrange $seeds 1 end]
            file mkdir seed$seed
            set ::env(DIFFERENTIAL_SEED) $seed
            set ::env(DIFFERENTIAL_FINDINGS) [file normalize seed$seed/findings]
            set here [pwd]
            cd seed$seed
            set pipe [open |[list [info nameofexecutable] $::differential_script 2>@1] r]
            cd $here
            fconfigure $pipe -blocking 0
            fileevent $pipe readable [list differential_read $pipe $seed]
            incr ::running
        }
        vwait ::running
    }
    foreach seed [lsort -integer [dict keys $::sessions]] {
        set findings seed$seed/findings
        if {![file exists $findings]} {
            puts "seed $seed: the session ended early ([dict get $::sessions $seed])"
            incr failed
            continue
        }
        set lines [split [string trimright [read_file $findings] \n] \n]
        # The steps that met a known fault are told on request: which they
        # are changes as those faults are mended.
        if {![info exists ::env(DIFFERENTIAL_VERBOSE)]} { set lines [lsearch -all -inline -not $lines known:*] }
        puts [join $lines \n]
        if {[lsearch -regexp $lines {^seed \d+: \d+ steps, 0 with a fault$}] < 0} { incr failed }
    }
    return $failed
}
proc differential_read {pipe seed} {
    set log [open seed$seed/log a]
    puts -nonewline $log [read $pipe]
    close $log
    if {![eof $pipe]} return
    fconfigure $pipe -blocking 1
    set status [expr {[catch {close $pipe} why] ? $why : "ok"}]
    dict set ::sessions $seed $status
    incr ::running -1
}

proc differential_main {} {
    set ::differential_script [file normalize [info script]]
    switch -- [expr {[info exists ::env(DIFFERENTIAL_ROLE)] ? $::env(DIFFERENTIAL_ROLE) : ""}] {
        reopen { differential_reopen_role }
        session {
            set ::findings {}
            if {[catch {differential_session_role} why]} {
                lappend ::findings "seed $::env(DIFFERENTIAL_SEED): the session stopped: $why" \
                    "seed $::env(DIFFERENTIAL_SEED): 0 steps, 1 with a fault"
            }
            write_file $::env(DIFFERENTIAL_FINDINGS) "[join $::findings \n]\n"
        }
        default {
            lassign [expr {[info exists ::env(DIFFERENTIAL_SEEDS)] ? $::env(DIFFERENTIAL_SEEDS) : $::differential_default}] \
                first count parallel steps
            set failed [differential_run $first $count $parallel $steps]
            puts "sessions with a fault: $failed"
        }
    }
}
